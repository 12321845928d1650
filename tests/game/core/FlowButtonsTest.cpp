#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/BackToMenuButton.h"
#include "game/core/ButtonRestart.h"
#include "game/core/ButtonSoftRestart.h"
#include "game/core/StartGameButton.h"
#include "tests/game/core/FlowWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::testing {
namespace {

// The flow controls that act on a click of an interface button: a start request, leaving the
// kingdom, the soft restart. Each listens from its creation until it is destroyed.
TEST(FlowButtonsTest, EachControlListensToItsButtonUntilDestroyed) {
    struct Case {
        const char* name;
        // Puts the control on the scene for `button`; returns it.
        std::function<engine::Component*(FlowWorld&, engine::Button*)> add;
        std::function<bool(FlowWorld&)> acted;
    };
    const Case cases[] = {
        {"start",
         [](FlowWorld& w, engine::Button* b) {
             return w.Make<StartGameButton>("Start", [&](StartGameButton& s) { s._button = b; });
         },
         [](FlowWorld& w) { return w.controller->State() == GameState::Stage; }},
        {"back to menu",
         [](FlowWorld& w, engine::Button* b) {
             return w.Make<BackToMenuButton>("Back", [&](BackToMenuButton& s) { s._button = b; });
         },
         [](FlowWorld& w) { return w.kingdom->menuLoads.size() == 1; }},
        {"soft restart",
         [](FlowWorld&, engine::Button* b) { return b->Owner().AddComponent<ButtonSoftRestart>(); },
         [](FlowWorld& w) { return w.stage->State() == StageState::Lose; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        engine::Button* button =
            world.scene().CreateObject("Button")->AddComponent<engine::Button>();
        engine::Component* control = c.add(world, button);
        EXPECT_EQ(button->onClick.ListenerCount(), 1u);
        EXPECT_FALSE(c.acted(world));
        ASSERT_TRUE(button->Click());
        EXPECT_TRUE(c.acted(world));

        world.scene().DestroyImmediate(control);
        EXPECT_EQ(button->onClick.ListenerCount(), 0u) << "the gone control stops listening";
        button->Click();
        world.Step();

        // A control whose button went first is destroyed quietly.
        engine::Button* other = world.scene().CreateObject("Other")->AddComponent<engine::Button>();
        engine::Component* orphan = c.add(world, other);
        world.scene().DestroyImmediate(other);
        world.Step();
        world.scene().DestroyImmediate(&orphan->Owner());
        world.Step();
        EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
    }
}

// The restart controls may be bound in the scene instead; the other two are useless without
// their button, and say so.
TEST(FlowButtonsTest, ControlsWithoutAButtonListenToNothing) {
    FlowWorld world;
    world.Make<StartGameButton>("Start");
    world.Make<BackToMenuButton>("Back");
    world.Make<ButtonRestart>("Restart");
    world.Make<ButtonSoftRestart>("SoftRestart");
    world.Step();
    EXPECT_EQ(world.controller->State(), GameState::Menu);
    EXPECT_EQ(world.log().Lines().size(), 2u);
    for (const char* control : {"StartGameButton on \"Start\"", "BackToMenuButton on \"Back\""})
        EXPECT_EQ(world.log().CountWith(engine::LogType::Warning, {control, "no button"}), 1)
            << control;
}

// The full restart reloads the scene; the control of the new scene is the only listener of
// the new button.
TEST(FlowButtonsTest, TheRestartButtonReloadsTheScene) {
    engine::testing::GameWorld world;
    engine::SceneRegistry::Register("ButtonScene", [](engine::Scene& scene) {
        engine::SceneObject* object = scene.CreateObject("Restart");
        object->AddComponent<engine::Button>();
        object->AddComponent<ButtonRestart>();
    });
    world.runtime().LoadScene("ButtonScene");
    world.Step();
    auto* button = world.scene().FindComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);

    button->Click();
    world.Step();
    EXPECT_EQ(world.log().CountWith(engine::LogType::Log, {"Scene loaded: ButtonScene"}), 2);
    auto* fresh = world.scene().FindComponent<engine::Button>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->onClick.ListenerCount(), 1u);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
    engine::SceneRegistry::Clear();
}

} // namespace
} // namespace game::testing
