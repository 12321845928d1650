// The program run from outside: its data folder checked and held for one game, a second game
// refused, Ctrl-C and SIGTERM honoured, --frames with the built-in player, a FIFO at the save.
#include "tests/apps/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apps::testing::Start;
using apps::testing::WaitFor;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Polls `file` until it holds `part` `count` times; false after `limit`.
bool WaitForText(const fs::path& file, const std::string& part, int count,
                 std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (CountOf(ReadText(file), part) < count) {
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = fs::temp_directory_path() /
                ("pb-run-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override {
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            WaitFor(pid, std::chrono::seconds(10));
        }
        if (!HasFailure())
            fs::remove_all(work_);
        else
            std::printf("kept %s\n", work_.c_str());
    }

    pid_t Launch(const std::vector<std::string>& args, const std::string& name) {
        const pid_t pid = Start(PB_PINBRIDGE, args, Out(name), Err(name));
        if (pid > 0)
            running_.push_back(pid);
        return pid;
    }
    // The wait status, or -1 when it was still running after `limit` (then killed).
    int Finish(pid_t pid, std::chrono::seconds limit) {
        std::optional<int> status = WaitFor(pid, limit);
        std::erase(running_, pid);
        if (!status) {
            ::kill(pid, SIGKILL);
            WaitFor(pid, std::chrono::seconds(10));
            return -1;
        }
        return *status;
    }
    // Runs to the end: the exit code, or -1 when it did not exit by itself in time.
    int Run(const std::vector<std::string>& args, const std::string& name,
            std::chrono::seconds limit = std::chrono::seconds(120)) {
        const int status = Finish(Launch(args, name), limit);
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Out(const std::string& name) const { return work_ / (name + ".out"); }
    fs::path Err(const std::string& name) const { return work_ / (name + ".err"); }

    fs::path work_;
    std::vector<pid_t> running_;
};

// The first game plays on; a second on its folder is refused in one line without touching it,
// in every mode it could run in; SIGTERM ends the first between two frames with every win saved.
TEST_F(RunTest, ASecondGameIsRefusedAndTheFirstStopsOnSigtermWithItsProgressWhole) {
    const fs::path data = work_ / "data";
    const pid_t first =
        Launch({"--headless", "--autoplay", "1000000", "--seed", "1", "--data-dir", data}, "first");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForText(Out("first"), " won in ", 2, std::chrono::seconds(120)))
        << ReadText(Err("first"));

    const std::string refusal = "pinbridge: another game (process " + std::to_string(first) +
                                ") is already using the data folder " + data.string() +
                                "; close it first\n";
    const std::vector<std::vector<std::string>> seconds = {
        {"--headless", "--frames", "5"},
        {"--headless", "--autoplay", "1", "--seed", "2"},
        {"--headless", "--scene", "Editor", "--frames", "5"},
    };
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        std::vector<std::string> args = seconds[i];
        args.insert(args.end(), {"--data-dir", data.string()});
        const std::string name = "second" + std::to_string(i);
        EXPECT_EQ(Run(args, name), 1) << args[1];
        EXPECT_EQ(ReadText(Err(name)), refusal) << args[1];
        EXPECT_EQ(ReadText(Out(name)), "") << args[1];
    }

    const auto asked = Clock::now();
    ASSERT_EQ(::kill(first, SIGTERM), 0);
    const int status = Finish(first, std::chrono::seconds(10));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
    std::printf("SIGTERM to exit: %.1f ms\n", ms);
    ASSERT_TRUE(status >= 0 && WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 143);
    const std::string printed = ReadText(Out("first"));
    EXPECT_NE(printed.find("autoplay: stopped: "), std::string::npos) << printed;
    EXPECT_NE(ReadText(Err("first")).find("pinbridge: stopped by SIGTERM after "),
              std::string::npos);

    // Each won level advanced the saved level number, the last one included.
    const nlohmann::json save =
        nlohmann::json::parse(ReadText(data / "prefs.json"), nullptr, false);
    ASSERT_TRUE(save.is_object()) << ReadText(data / "prefs.json");
    EXPECT_EQ(save["ints"].value("level_num", -1), CountOf(printed, " won in ")) << printed;
    EXPECT_EQ(CountOf(printed, " lost in "), 0);

    // Its lock went with it.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", data}, "after"), 0)
        << ReadText(Err("after"));
}

TEST_F(RunTest, FramesEndTheBuiltInPlayerWhateverRunsAreLeft) {
    EXPECT_EQ(Run({"--headless", "--autoplay", "13", "--frames", "600", "--seed", "1", "--data-dir",
                   work_ / "data"},
                  "play"),
              0);
    const std::string printed = ReadText(Out("play"));
    EXPECT_NE(printed.find("run 1: Tutorial1 won"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nautoplay: ended after 600 frames: 1 of 13 runs, 1 won, 0 lost, "
                           "10.00 s of game time\n"),
              std::string::npos)
        << printed;
}

// An explicit folder that cannot keep progress is refused in one line, having made nothing;
// an unusable default folder still plays (nothing ever saved is lost by playing) and says so.
TEST_F(RunTest, AnUnusableDataFolderIsRefusedWithItsReason) {
    { std::ofstream(work_ / "file") << "x"; }
    struct Case {
        const char* folder;
        const char* reason;
    };
    const Case cases[] = {{"file", "not a directory"},
                          {"file/data", "cannot be made: Not a directory"}};
    for (const Case& c : cases) {
        const fs::path folder = work_ / c.folder;
        EXPECT_EQ(Run({"--headless", "--frames", "5", "--data-dir", folder}, "explicit"), 1);
        EXPECT_EQ(ReadText(Err("explicit")), "pinbridge: cannot keep progress in the data folder " +
                                                 folder.string() + ": " + c.reason + "\n");
        EXPECT_EQ(ReadText(Out("explicit")), "");
    }

    const std::string xdg = (work_ / "file").string();
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const int code = Run({"--headless", "--frames", "5"}, "default");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(code, 0);
    const std::string log = ReadText(Err("default"));
    EXPECT_NE(log.find("Data folder: cannot keep progress in " + xdg +
                       "/pinbridge: cannot be made: Not a directory"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Headless run ended after 5 frames"), std::string::npos) << log;
}

// A FIFO at the save and at its backup: the game says why, sets them aside and plays; and a
// SIGTERM during the start ends it.
TEST_F(RunTest, AFifoAtTheSaveNeitherHangsNorStopsTheGame) {
    auto fifos = [&](const fs::path& data) {
        fs::create_directories(data);
        for (const char* name : {"prefs.json", "prefs.json.bak"})
            ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0);
    };
    fifos(work_ / "play");
    EXPECT_EQ(Run({"--headless", "--autoplay", "1", "--seed", "1", "--data-dir", work_ / "play"},
                  "play", std::chrono::seconds(60)),
              0);
    EXPECT_NE(ReadText(Out("play")).find("run 1: Tutorial1 won"), std::string::npos);
    const std::string log = ReadText(Err("play"));
    EXPECT_NE(log.find("prefs.json: not a regular file (a FIFO)"), std::string::npos) << log;
    EXPECT_NE(log.find("prefs.json.bak either: not a regular file (a FIFO)"), std::string::npos)
        << log;

    fifos(work_ / "stop");
    const pid_t game = Launch({"--headless", "--data-dir", work_ / "stop"}, "stop");
    ASSERT_GT(game, 0);
    ASSERT_TRUE(
        WaitForText(Err("stop"), "not a regular file (a FIFO)", 1, std::chrono::seconds(10)))
        << ReadText(Err("stop"));
    ASSERT_EQ(::kill(game, SIGTERM), 0);
    const int status = Finish(game, std::chrono::seconds(10));
    ASSERT_TRUE(status >= 0 && WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 143);
}

} // namespace
