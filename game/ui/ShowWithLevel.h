#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/StageState.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// Shows a set of objects only while one named level is played: hints of a tutorial level.
class ShowWithLevel : public engine::Component {
public:
    // Designer values.
    std::string _levelName; // a level file name, matched exactly
    std::vector<engine::Handle<engine::SceneObject>> _objects;

    // Activates or deactivates every object that still exists.
    void Show(bool flag);
    bool IfShown() const { return _ifShown; }

    void OnStageStateChanged(StageState state);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool _ifShown = false;
};

} // namespace game
