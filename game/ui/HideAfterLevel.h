#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/StageState.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// Hides a set of objects a little while after a level is won.
class HideAfterLevel : public engine::Component {
public:
    static constexpr float kHideAfterWin = 2.0f; // seconds of real time

    // Designer values.
    std::vector<engine::Handle<engine::SceneObject>> _objects;

    // Returns at once; `time` seconds of real time later (whole milliseconds, the time scale
    // does not stretch it) deactivates the objects of the list as it is now that still exist.
    // Goes on even if this component is destroyed meanwhile.
    void HideWithDelay(float time);

    void OnStageStateChanged(StageState state);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

} // namespace game
