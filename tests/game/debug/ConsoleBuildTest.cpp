/*
 * Builds the debug console into otherwise bare worlds and follows it through the wanted switch,
 * scene reloads, deactivation and destruction. The checks read the console's own list of captured
 * messages, so a lost or doubled log listener shows up as a wrong count. The wanted switch and the
 * scene registry are static and outlive each test's world, so the tests set what they need before
 * building and put it back afterwards.
 */
#include "game/scene/ConsoleBuild.h"
#include "engine/log/Log.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/debug/AdvancedConsoleButton.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game::testing {
namespace {

// Counts exact matches in what this console captured, not in the world's log; a console subscribed
// twice would give 2 for a message logged once.
int CountMessage(const AdvancedConsole& console, const std::string& message) {
    return static_cast<int>(std::count_if(console.logs.begin(), console.logs.end(),
                                          [&](const Log& l) { return l.message == message; }));
}

// Testers ask for the console; without that the scene has neither console nor open button.
TEST(ConsoleBuildTest, BuiltOnlyWhenWanted) {
    engine::testing::GameWorld world;
    scene::SetConsoleWanted(false);
    scene::BuildConsole(world.scene());
    EXPECT_EQ(world.scene().FindComponent<AdvancedConsole>(true), nullptr);
    EXPECT_EQ(world.scene().FindComponent<AdvancedConsoleButton>(true), nullptr);
    scene::SetConsoleWanted(true);
    scene::BuildConsole(world.scene());
    EXPECT_NE(world.scene().FindComponent<AdvancedConsole>(true), nullptr);
    EXPECT_NE(world.scene().FindComponent<AdvancedConsoleButton>(true), nullptr);
    scene::SetConsoleWanted(false);
}

// The console survives a reload with what it captured, and building the scene again leaves
// one console, one listener on the log and one on its open button.
TEST(ConsoleBuildTest, ConsoleSurvivesReloadsAsTheOnlyOne) {
    engine::testing::GameWorld world;
    scene::SetConsoleWanted(true);
    engine::SceneRegistry::Register("ConsoleScene", [](engine::Scene& scene) {
        scene.CreateObject("Level");
        scene::BuildConsole(scene);
    });
    world.runtime().LoadScene("ConsoleScene");
    world.Step();
    // A handle, because the check after the reloads must tell a living console from a destroyed
    // one; a plain pointer would stay non-null either way.
    const engine::Handle<AdvancedConsole> console =
        world.scene().FindComponent<AdvancedConsole>(true);
    ASSERT_TRUE(console);
    EXPECT_TRUE(console->Owner().SurvivesReload());
    EXPECT_GT(console->Owner().GetComponent<engine::Canvas>()->sortOrder, 0);
    EXPECT_EQ(console->maxLogs, 200);
    EXPECT_TRUE(console->restrictLogs);
    EXPECT_FALSE(console->terminalUI->ActiveSelf());
    engine::Log::Info("before reload");

    // Loading by name and reloading both run the registered builder again, so BuildConsole is
    // called three times in all.
    world.runtime().LoadScene("ConsoleScene");
    world.Step();
    world.runtime().ReloadScene();
    world.Step();

    EXPECT_TRUE(console) << "the same console";
    EXPECT_EQ(world.scene().FindComponents<AdvancedConsole>(true).size(), 1u);
    EXPECT_EQ(CountMessage(*console, "before reload"), 1);
    // One line for each load: the first, the second by name, and the reload. The first counts too,
    // so the console was already listening when that line was written.
    EXPECT_EQ(CountMessage(*console, "Scene loaded: ConsoleScene"), 3);
    engine::Log::Info("after reload");
    EXPECT_EQ(CountMessage(*console, "after reload"), 1) << "one listener";

    auto* open = world.scene().FindComponent<AdvancedConsoleButton>(true);
    ASSERT_NE(open, nullptr);
    auto* button = open->Owner().GetComponent<engine::Button>();
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    // The click sets the flag at once, but the panel becomes active only with the next frame,
    // hence the step before it is checked.
    button->Click();
    EXPECT_TRUE(console->visible);
    world.Step();
    EXPECT_TRUE(console->terminalUI->ActiveInHierarchy());
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
    engine::SceneRegistry::Clear();
    scene::SetConsoleWanted(false);
}

// The console listens to the log only while it is active, and not at all once destroyed.
TEST(ConsoleBuildTest, ConsoleListensOnlyWhileActive) {
    engine::testing::GameWorld world;
    scene::SetConsoleWanted(true);
    scene::BuildConsole(world.scene());
    // The switch matters only while building, so it goes back before the assertion below, which
    // could leave the test early.
    scene::SetConsoleWanted(false);
    AdvancedConsole* console = world.scene().FindComponent<AdvancedConsole>(true);
    ASSERT_NE(console, nullptr);
    engine::Log::Info("captured");
    EXPECT_EQ(CountMessage(*console, "captured"), 1);
    console->Owner().SetActive(false);
    engine::Log::Info("while inactive");
    console->Owner().SetActive(true);
    engine::Log::Info("active again");
    // What is logged during the inactive spell is lost, not delivered on reactivation.
    EXPECT_EQ(CountMessage(*console, "while inactive"), 0);
    EXPECT_EQ(CountMessage(*console, "active again"), 1);
    // The pointer dangles from here on and must not be used; the last step has no expectation, as
    // it only has to run through.
    world.scene().DestroyImmediate(&console->Owner());
    world.Step();                           // its memory is released now
    engine::Log::Info("after destruction"); // reaching it would write into freed memory
}

} // namespace
} // namespace game::testing
