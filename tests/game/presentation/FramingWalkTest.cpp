// Every shipped level played by the built-in player on every screen shape the game supports,
// and, at sampled frames of play, every pin, figure and number checked against the safe area
// and against each other, from what the frame draws.

#include "engine/font/GlyphAtlas.h"
#include "engine/resources/Resources.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/bridge/CameraController.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/presentation/LevelFraming.h"
#include "game/presentation/SafeArea.h"
#include "tests/engine/font/CommittedAtlas.h"
#include "tests/game/presentation/FramingCheck.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace game {
namespace {

constexpr const char* kLevels[] = {"Tutorial1", "Tutorial2", "Stage1", "Stage2", "Stage3",
                                   "Stage4",    "Stage5",    "Stage6", "Stage7", "Stage8",
                                   "Stage9",    "Stage10",   "Stage11"};

struct Walk {
    int runs = 0;
    int won = 0;
    int checkedFrames = 0;
    // The problems per level, the first few of each.
    std::map<std::string, std::vector<std::string>> problems;
};

// Plays `runs` levels from `levelNum` on a screen of `width` x `height`, checking every
// `every`-th frame of play once the camera and its lens are at rest.
Walk PlayAndCheck(int width, int height, int levelNum, int runs, int every,
                  LevelExtent::Keep keep = LevelExtent::Keep::Everything) {
    engine::Screen::SetSize(width, height);
    Walk walk;
    engine::testing::GameSceneWorld world;
    for (const char* level : kLevels)
        world.AddShippedLevel(level);
    LevelNameHelper::SaveLevelNum(levelNum);
    world.Start();
    LevelFraming* framing = world.scene().FindComponent<LevelFraming>();
    LevelLoader* loader = world.scene().FindComponent<LevelLoader>();
    if (!framing || !loader)
        return walk;
    framing->_keep = keep;
    std::ostringstream log;
    AutoPlayer player(world.runtime(), {runs, 0, 120}, log);
    for (int frame = 0;; ++frame) {
        const AutoPlayer::Progress progress = player.Tick();
        if (progress != AutoPlayer::Progress::Playing)
            break;
        world.Step();
        const Stage* stage = Stage::Instance.Get();
        const CameraController* camera = CameraController::Instance.Get();
        const bool atRest = camera && !(camera->MoveTween() && camera->MoveTween()->IsActive()) &&
                            !framing->IfMoving();
        if (frame % every != 0 || !stage || stage->State() != StageState::Game || !atRest)
            continue;
        ++walk.checkedFrames;
        const testing::FrameCheck check =
            testing::FrameCheck::Read(world.scene(), engine::testing::CommittedAtlas(), *loader);
        std::vector<std::string>& seen = walk.problems[LevelNameHelper::GetLevelFileName()];
        const engine::Rect safe = SafeArea::Of(world.scene());
        for (const std::string& p : check.Problems(safe))
            if (seen.size() < 3)
                seen.push_back(p + " (safe area " + std::to_string(int(safe.x)) + ", " +
                               std::to_string(int(safe.y)) + " .. " +
                               std::to_string(int(safe.x + safe.width)) + ", " +
                               std::to_string(int(safe.y + safe.height)) + ")");
    }
    walk.won = player.RunsWon();
    walk.runs = player.RunsWon() + player.RunsLost();
    engine::Screen::SetSize(1080, 1920);
    return walk;
}

struct Shape {
    const char* name;
    int width, height;
};

class FramingWalkTest : public ::testing::TestWithParam<Shape> {};

TEST_P(FramingWalkTest, EveryLevelReadsWellThroughout) {
    const Shape shape = GetParam();
    const Walk walk = PlayAndCheck(shape.width, shape.height, 0, 13, 10);
    EXPECT_EQ(walk.won, 13);
    EXPECT_GT(walk.checkedFrames, 13 * 20);
    for (const auto& [level, problems] : walk.problems)
        for (const std::string& p : problems)
            ADD_FAILURE() << shape.name << ", " << level << ": " << p;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FramingWalkTest,
    ::testing::Values(Shape{"Phone9x16", 540, 960}, Shape{"Phone9x19_5", 390, 844},
                      Shape{"Phone9x19_5Dense", 1170, 2532}, Shape{"Tablet3x4", 768, 1024},
                      Shape{"Desktop1280x720", 1280, 720}, Shape{"PhoneSideways", 844, 390}),
    [](const auto& param) { return std::string(param.param.name); });

// The framing that kept only the pins' centres in view lets labels run off the frame and under
// the caption: the same check finds it on the second tutorial, whose last label it cut.
TEST(FramingWalkTest, KeepingOnlyPinCentresIsCaught) {
    const Walk walk = PlayAndCheck(540, 960, 1, 1, 6, LevelExtent::Keep::PinCentres);
    EXPECT_EQ(walk.won, 1);
    ASSERT_TRUE(walk.problems.count("Tutorial2"));
    EXPECT_FALSE(walk.problems.at("Tutorial2").empty());
}

} // namespace
} // namespace game
