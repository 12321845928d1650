// The level tool run as a designer runs it, judged by what it prints: files it must refuse
// without reading them or blocking, and searches that give up saying so.

#include "apps/pinbridge-levels/LevelsTool.h"

#include "engine/log/Log.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelModel.h"
#include "game/level/SaveHelper.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempFolder;
using engine::testing::WriteText;

struct Result {
    int status = 0;
    std::string out;
};

class LevelsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        echo_ = engine::Log::Echo();
        fs::create_directories(content_ / "Stages");
    }
    void TearDown() override { engine::Log::SetEcho(echo_); }

    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--content", content_.path().string()});
        std::ostringstream out, err;
        Result result;
        result.status = LevelsTool::Run(args, content_.path(), out, err);
        result.out = out.str() + err.str();
        return result;
    }

    fs::path Stage(const std::string& name) const {
        return content_ / ("Stages/" + name + ".json");
    }

    // A level laid out in rows 3 units apart, framed by the camera, that breaks no rule but the
    // solver's: the entry pin with 100 points, then `pins` after it.
    void WriteLevel(const std::string& name, const std::vector<game::LevelModel::PinModel>& pins) {
        game::LevelModel model;
        model.Pins.push_back({{0, 0, 0}, game::PinType::Neutral, 100, false});
        model.Pins.insert(model.Pins.end(), pins.begin(), pins.end());
        std::vector<engine::Vec3> points;
        for (std::size_t i = 0; i < model.Pins.size(); ++i) {
            const auto column = static_cast<float>(i % 6), row = static_cast<float>(i / 6);
            model.Pins[i].P = {column * 3.0f - 7.5f, 0, row * 3.0f};
            points.push_back(model.Pins[i].P);
        }
        model.CameraShift = game::LevelCamera::FitShift(points, points.front());
        WriteText(Stage(name), game::SaveHelper::ToJson(model));
    }

    // Enemy-add pins beaten with the entry's points alone, in any order and any set: scores
    // 1 to `count`.
    static std::vector<game::LevelModel::PinModel> EveryOrderWins(int count) {
        std::vector<game::LevelModel::PinModel> pins;
        for (int score = 1; score <= count; ++score)
            pins.push_back({{}, game::PinType::EnemyAdd, score, false});
        return pins;
    }

    TempFolder content_;
    bool echo_ = true;
};

TEST_F(LevelsToolTest, FilesThatCannotBeLevelsAreRefusedUnreadWithTheReason) {
    // Sparse: 8 GB that take no room, refused by their size before a byte is read.
    WriteText(Stage("Sparse"), "");
    ASSERT_EQ(::truncate(Stage("Sparse").c_str(), 8LL << 30), 0);
    ASSERT_EQ(::mkfifo(Stage("Fifo").c_str(), 0644), 0);
    fs::create_directories(Stage("Folder"));
    // Blank text loads as a level with no pins; past the limit it is refused before that.
    WriteText(Stage("Spaces"), std::string((4u << 20) + 1, ' '));
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Sparse", "too large (8589934592 bytes, at most 4194304)"},
        {"Fifo", "not a regular file (a FIFO)"},
        {"Folder", "not a regular file (a folder)"},
        {"Spaces", "too large (4194305 bytes, at most 4194304)"},
    };
    for (const Case& c : cases) {
        // By name from the content folder, and by the file's path.
        for (const std::string& level : {std::string(c.name), Stage(c.name).string()}) {
            SCOPED_TRACE(level);
            const Result result = Run({"check", level});
            EXPECT_EQ(result.status, LevelsTool::LevelProblems);
            EXPECT_NE(result.out.find(level + ": cannot be loaded\n  - "), std::string::npos)
                << result.out;
            EXPECT_NE(result.out.find(c.reason), std::string::npos) << result.out;
            EXPECT_EQ(result.out.find("no pins"), std::string::npos) << result.out;
        }
    }
}

TEST_F(LevelsToolTest, ASearchThatGivesUpSaysSoAndThatTheLevelMayBeWinnable) {
    // 26 pins: every set of the 24 enemy-add pins can be taken, and the last enemy beats them
    // all, so the search would have to try 2^24 sets to tell.
    std::vector<game::LevelModel::PinModel> pins = EveryOrderWins(24);
    pins.push_back({{}, game::PinType::Enemy, 1'000'000, false});
    WriteLevel("Huge", pins);

    const Result solve = Run({"solve", "Huge"});
    EXPECT_EQ(solve.status, LevelsTool::LevelProblems);
    EXPECT_NE(solve.out.find("Huge: not solved: the search gave up after 2000000 states; the level "
                             "may still be winnable\n"),
              std::string::npos)
        << solve.out;

    const Result check = Run({"check", "Huge", "--seeds", "3"});
    EXPECT_EQ(check.status, LevelsTool::LevelProblems);
    EXPECT_NE(check.out.find("Huge: 1 problem\n  - The solver cannot tell whether the level can "
                             "be won: the search gave up after 2000000 states; the level may still "
                             "be winnable."),
              std::string::npos)
        << check.out;
    EXPECT_EQ(check.out.find("too many pins"), std::string::npos) << check.out;
}

TEST_F(LevelsToolTest, AForgivenessTheSearchCannotMeasureIsSaidInItsPlace) {
    // Won along the first path, but counting every winning order means visiting every set.
    WriteLevel("Wide", EveryOrderWins(22));
    const Result check = Run({"check", "Wide"});
    EXPECT_EQ(check.status, LevelsTool::Ok) << check.out;
    EXPECT_NE(check.out.find("Wide: ok (23 pins)\n  wins with pins"), std::string::npos)
        << check.out;
    EXPECT_NE(
        check.out.find("\n  forgiving: not measured: the search gave up after 2000000 states\n"),
        std::string::npos)
        << check.out;
}

} // namespace
} // namespace app
