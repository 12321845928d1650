#include "engine/core/Screen.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/Log.h"
#include "engine/store/DataFolder.h"
#include "tests/game/debug/ConsoleWorld.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::LogType;

std::vector<std::string> Messages(const AdvancedConsole& console) {
    std::vector<std::string> out;
    for (const Log& entry : console.logs)
        out.push_back(entry.message);
    return out;
}

// The toggle key only closes: pressed while closed it does nothing.
TEST_F(ConsoleTest, BackspaceDoesNothingWhileClosed) {
    input.KeyPress(engine::Key::Backspace);
    world.Step();
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(Panel().ActiveSelf());
}

// Opened by its button through a real tap, closed by the key or the Close button; the panel
// is inactive after, and stays closed on the next key press.
TEST_F(ConsoleTest, OpenButtonOpensAndKeyOrCloseButtonCloses) {
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"Backspace",
         [&] {
             input.KeyPress(engine::Key::Backspace);
             world.Step();
         }},
        {"Close button", [&] { Tap("CloseButton"); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        Tap("ConsoleOpenButton");
        EXPECT_TRUE(console->visible);
        world.Step();
        EXPECT_TRUE(Panel().ActiveInHierarchy());

        close();
        EXPECT_FALSE(console->visible);
        EXPECT_FALSE(Panel().ActiveSelf());
        input.KeyPress(engine::Key::Backspace);
        world.Step();
        EXPECT_FALSE(console->visible);
    }
    EXPECT_EQ(world.log().Count(LogType::Exception), 0);
}

// Restriction keeps the newest maxLogs messages; off, the list grows, and switching it back
// on trims only at the next message.
TEST_F(ConsoleTest, RestrictionKeepsTheNewestMessagesInOrder) {
    console->maxLogs = 3;
    console->Clear();
    for (const char* m : {"m1", "m2", "m3", "m4", "m5"})
        engine::Log::Info(m);
    EXPECT_EQ(Messages(*console), (std::vector<std::string>{"m3", "m4", "m5"}));

    console->RestrictLogs();
    engine::Log::Info("m6");
    engine::Log::Info("m7");
    EXPECT_EQ(console->logs.size(), 5u);
    console->RestrictLogs();
    EXPECT_EQ(console->logs.size(), 5u);
    engine::Log::Warning("m8");
    EXPECT_EQ(Messages(*console), (std::vector<std::string>{"m6", "m7", "m8"}));
}

// Each severity in its own colour, oldest first, stack traces stored but not shown; a
// message captured while closed shows once opened; an empty log is an empty panel.
TEST_F(ConsoleTest, PanelShowsTheLogColourTaggedBySeverity) {
    console->Clear();
    Open();
    EXPECT_EQ(PanelText(), "");

    engine::Log::Write(LogType::Error, "broken", "at frame 1");
    engine::Log::Write(LogType::Assert, "assumed");
    engine::Log::Write(LogType::Warning, "careful");
    engine::Log::Write(LogType::Log, "<b>plain</b>");
    engine::Log::Write(LogType::Exception, "thrown");
    engine::Log::Write(static_cast<LogType>(9), "no such severity");
    console->SetInVisible();
    engine::Log::Info("while closed");
    world.Step();
    Open();

    const std::string expected = "<color=red>broken</color>\r\n"
                                 "<color=magenta>assumed</color>\r\n"
                                 "<color=yellow>careful</color>\r\n"
                                 "<color=white><b>plain</b></color>\r\n"
                                 "<color=red>thrown</color>\r\n"
                                 "<color=white>while closed</color>\r\n";
    EXPECT_EQ(PanelText(), expected);
    EXPECT_EQ(console->fullLog, expected);
    ASSERT_EQ(console->logs.size(), 7u);
    EXPECT_EQ(console->logs[0].stackTrace, "at frame 1");
    EXPECT_EQ(console->logs[5].message, "no such severity");
    EXPECT_EQ(console->terminalText2->PlainText().find("<b>"), std::string::npos)
        << "a message's own tags are read as rich text";

    console->Clear();
    world.Step();
    EXPECT_EQ(PanelText(), "");
}

// The spam line goes out once per frame, only while open and switched on, and is captured.
TEST_F(ConsoleTest, SpamsOncePerFrameOnlyWhileOpenAndOn) {
    const auto spamLines = [&] { return world.log().CountWith(LogType::Log, {"Spam"}); };
    console->ChangeSpam();
    world.Step(3);
    EXPECT_EQ(spamLines(), 0) << "closed";

    Open();
    world.Step(2);
    EXPECT_EQ(spamLines(), 3);
    EXPECT_EQ(console->logs.back().message, "<color=red>Spam</color>");

    console->ChangeSpam();
    world.Step(2);
    EXPECT_EQ(spamLines(), 3) << "switched off";
    console->ChangeSpam();
    console->SetInVisible();
    world.Step(2);
    EXPECT_EQ(spamLines(), 3) << "closed again";
}

// Each switch button flips its switch, and its caption says so on the next drawing pass.
TEST_F(ConsoleTest, SwitchButtonsFlipTheirSwitchAndCaption) {
    struct Case {
        const char* button;
        engine::Handle<engine::Text> AdvancedConsole::*caption;
        bool AdvancedConsole::*flag;
        const char* off;
        const char* on;
    };
    const Case cases[] = {
        {"SpamButton", &AdvancedConsole::spamText, &AdvancedConsole::spam, "Spam: OFF", "Spam: ON"},
        {"RestrictLogsButton", &AdvancedConsole::restrictLogsText, &AdvancedConsole::restrictLogs,
         "Restrict Logs: OFF", "Restrict Logs: ON"},
        {"LogToFileButton", &AdvancedConsole::logtoFileText, &AdvancedConsole::logToFile,
         "Log to File: OFF", "Log to File: ON"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const bool before = console->*c.flag;
        EXPECT_EQ((console->*c.caption)->GetText(), before ? c.on : c.off);
        Tap(c.button);
        EXPECT_EQ(console->*c.flag, !before);
        EXPECT_EQ((console->*c.caption)->GetText(), before ? c.off : c.on);
    }
}

// With the switch on, every drawing pass while open replaces log.txt in the data folder with
// the panel's text.
TEST_F(ConsoleTest, LogToFileReplacesTheFileEveryDrawingPass) {
    const std::filesystem::path file = world.folder() / "log.txt";
    console->Clear();
    engine::Log::Info("saved line");
    world.Step();
    EXPECT_FALSE(std::filesystem::exists(file)) << "switched off";

    console->LogToFile();
    world.Step();
    EXPECT_FALSE(std::filesystem::exists(file)) << "closed";

    Open();
    EXPECT_EQ(engine::testing::ReadText(file), console->fullLog);
    EXPECT_EQ(engine::testing::ReadText(file), "<color=white>saved line</color>\r\n");
    console->Clear();
    world.Step();
    EXPECT_EQ(engine::testing::ReadText(file), "") << "replaced, not appended";
}

// A file that cannot be written fails the drawing pass, which the engine logs; the failures
// stay within the restriction and the frames go on.
TEST_F(ConsoleTest, UnwritableLogFileIsReportedEachFrameWithinTheRestriction) {
    std::filesystem::create_directories(world.folder() / "log.txt"); // a folder in its place
    console->maxLogs = 5;
    console->LogToFile();
    Open();
    world.Step(40);
    EXPECT_EQ(world.log().CountWith(LogType::Exception, {"OnDraw", "cannot write", "log.txt"}), 41);
    EXPECT_EQ(console->logs.size(), 5u);
    EXPECT_EQ(console->fpsText->GetText().rfind("FPS: ", 0), 0u) << "the figures are still written";
}

// The figure lines: frame rate rounded half to even, the resolution cut before "@", and the
// device figures, "unknown" where the device does not tell them.
TEST_F(ConsoleTest, FigureLinesHaveTheirFormats) {
    engine::Screen::SetSize(1080, 1920);
    engine::DeviceInfo::SetRefreshRateHz(60);
    engine::DeviceInfo::SetGraphicsMemoryMB(256);
    Open();
    EXPECT_EQ(console->resText->GetText(), "RES: 1080 x 1920 ");
    EXPECT_EQ(console->gpuText->GetText(), "GPU: 256 MB");
    const int mhz = engine::DeviceInfo::ProcessorFrequencyMHz();
    EXPECT_EQ(console->cpuText->GetText(),
              "CPU: " + (mhz > 0 ? std::to_string(mhz) : std::string("unknown")));
    const int ram = engine::DeviceInfo::SystemMemoryMB();
    EXPECT_EQ(console->ramText->GetText(),
              "RAM: " + (ram > 0 ? std::to_string(ram) + " MB" : std::string("unknown")));
    engine::DeviceInfo::SetGraphicsMemoryMB(0);
    world.Step();
    EXPECT_EQ(console->gpuText->GetText(), "GPU: unknown");

    // Game time stands still, so the sampler leaves the figure alone.
    world.runtime().GetClock().SetTimeScale(0);
    const std::pair<float, const char*> rates[] = {
        {2.5f, "FPS: 2"}, {3.5f, "FPS: 4"}, {59.4f, "FPS: 59"}, {0.0f, "FPS: 0"}};
    for (const auto& [rate, text] : rates) {
        console->fps = rate;
        world.Step();
        EXPECT_EQ(console->fpsText->GetText(), text) << rate;
    }
}

// The frame rate is one frame's rate, sampled once a second of game time.
TEST_F(ConsoleTest, FrameRateIsASingleFrameSampledOnceASecond) {
    Open();
    world.StepSeconds(1.0);
    EXPECT_EQ(console->fpsText->GetText(), "FPS: 60");

    const std::int64_t quarter = engine::Clock::kNsPerSecond / 4;
    for (int i = 0; i < 5; ++i)
        world.runtime().Frame(quarter);
    EXPECT_EQ(console->fpsText->GetText(), "FPS: 4");
    world.Step(10);
    EXPECT_EQ(console->fpsText->GetText(), "FPS: 4") << "not an average, not every frame";
}

} // namespace
} // namespace game::testing
