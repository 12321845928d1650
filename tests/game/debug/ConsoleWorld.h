#pragma once

#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/debug/AdvancedConsole.h"
#include "game/scene/ConsoleBuild.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {

// The console as the game builds it, on a runtime with scripted keys and pointer.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        world.runtime().GetInput().SetSource(&input);
        scene::SetConsoleWanted(true);
        scene::BuildConsole(world.scene());
        console = world.scene().FindComponent<AdvancedConsole>(true);
        world.Step();
    }

    ~ConsoleTest() override { scene::SetConsoleWanted(false); }

    engine::SceneObject& Panel() { return *console->terminalUI.Get(); }
    std::string PanelText() { return console->terminalText2->GetText(); }

    // Opened as the open button does; the panel shows from the next frame.
    void Open() {
        console->SetVisible();
        world.Step();
    }
    // A press and release over the middle of the named active object, then one frame.
    void Tap(const char* object) {
        engine::SceneObject* target = world.scene().Find(object);
        ASSERT_NE(target, nullptr) << object;
        const engine::Vec2 at = target->GetComponent<engine::UiRect>()->ScreenRect().Center();
        input.Press(at);
        input.Release(at);
        world.Step();
    }

    engine::ScriptedInput input; // first: outlives the runtime that reads it
    engine::testing::GameWorld world;
    AdvancedConsole* console = nullptr;
};

} // namespace game::testing
