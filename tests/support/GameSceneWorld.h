#pragma once

// The game scene as the game loads it, over a fresh data folder and a content folder of its
// own: the shipped sounds and the level files a test writes.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/scene/GameScenes.h"
#include "tests/support/Files.h"
#include "tests/support/GameWorld.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine::testing {

class GameSceneWorld : public GameWorld {
public:
    GameSceneWorld() : previousContent_(Resources::ContentRoot()) {
        std::filesystem::create_directories(content_ / "Stages");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Sounds", content_ / "Sounds");
        Resources::SetContentRoot(content_.path());
        runtime().GetInput().SetSource(&pointer);
    }
    ~GameSceneWorld() {
        SceneRegistry::Clear();
        Resources::SetContentRoot(previousContent_);
    }

    // Writes Stages/<name>.json of the test's content.
    void AddLevel(const std::string& name, const std::string& json) {
        WriteText(content_ / "Stages" / (name + ".json"), json);
    }
    // Copies a shipped level into the test's content.
    void AddShippedLevel(const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Stages" /
                                       (name + ".json"),
                                   content_ / "Stages" / (name + ".json"));
    }

    // Builds the game scene and runs its first frame.
    void Start() {
        game::RegisterGameScenes();
        runtime().LoadScene("Game");
        Step();
    }

    SceneObject& Object(const std::string& name) {
        SceneObject* object = scene().Find(name);
        if (!object)
            throw std::runtime_error("no object \"" + name + "\" in the scene");
        return *object;
    }

    // Steps until `done` holds, at most `seconds` of game time; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
        const double end = runtime().GetClock().GameTime() + seconds;
        while (!done()) {
            if (runtime().GetClock().GameTime() > end)
                return false;
            Step();
        }
        return true;
    }

    ScriptedInput pointer;

private:
    TempFolder content_;
    std::filesystem::path previousContent_;
};

} // namespace engine::testing
