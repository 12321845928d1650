#include "game/debug/BreakGameButton.h"
#include "engine/log/Log.h"
#include "tests/game/debug/ConsoleWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {
namespace {

using engine::LogType;

// Every tap logs the error line, then fails: the message exception on odd taps, the use of a
// missing object on even ones. The click dispatch logs each failure, the console shows it and
// the frames go on.
TEST_F(ConsoleTest, BreakButtonAlternatesItsFailures) {
    Open();
    world.Step(); // the button listens from its first active frame
    console->Clear();
    world.log().Clear();

    const char* failures[] = {"Test Esception 2", "missing object", "Test Esception 2"};
    int tap = 0;
    for (const char* failure : failures) {
        SCOPED_TRACE(tap);
        world.log().Clear();
        Tap("BreakButton");
        ++tap;
        ASSERT_GE(world.log().Lines().size(), 2u);
        EXPECT_EQ(world.log().Lines()[0].type, LogType::Error);
        EXPECT_EQ(world.log().Lines()[0].message, "Try to brek the game");
        EXPECT_EQ(world.log().Lines()[1].type, LogType::Exception);
        EXPECT_NE(world.log().Lines()[1].message.find(failure), std::string::npos)
            << world.log().Lines()[1].message;
        EXPECT_EQ(world.log().Count(LogType::Exception), 1);
    }
    EXPECT_EQ(world.scene().Find("BreakButton")->GetComponent<BreakGameButton>()->n, 3);
    EXPECT_NE(console->fullLog.find("<color=red>Test Esception 2</color>\r\n"), std::string::npos);

    const auto frames = world.runtime().GetClock().FrameCount();
    world.Step(3);
    EXPECT_EQ(world.runtime().GetClock().FrameCount(), frames + 3);
    engine::Log::Info("still going");
    EXPECT_EQ(console->logs.back().message, "still going");
}

// Without an interface button on its own object the control listens to nothing.
TEST_F(ConsoleTest, BreakButtonNeedsItsOwnButton) {
    engine::SceneObject* holder = world.scene().CreateObject("Holder");
    holder->AddComponent<engine::Button>();
    engine::SceneObject* child = world.scene().CreateObject("Child", &holder->GetTransform());
    auto* control = child->AddComponent<BreakGameButton>();
    world.Step();
    EXPECT_TRUE(holder->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(control->n, 0);
    EXPECT_EQ(world.log().Count(LogType::Error), 0);
}

} // namespace
} // namespace game::testing
