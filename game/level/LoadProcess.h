#pragma once

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/bridge/BridgeTransition.h"

#include <string>

namespace game {

class LevelLoader;
class PinPoint;

// Brings a level in beside the hero's pin and walks the hero into it; ends a level run.
// One in the scene; the stage run drives it.
class LoadProcess : public BridgeTransition {
public:
    // Designer values.
    engine::Handle<LevelLoader> _loader;
    engine::Vec3 _levelShift; // where the entry pin stands, from the hero's pin

    // Starts a transition from `_currentPoint` into the level file `levelName`; the stage's
    // camera offset and rotation frame the hero's pin. Completes with true once the hero has
    // captured the entry pin and the level is shown; fails when the level cannot be built.
    // Virtual so the flow's tests can stand in for it.
    virtual engine::Task<bool> StartProcess(PinPoint* _currentPoint, std::string levelName,
                                            engine::Vec3 cameraShift, engine::Quat cameraRotation);
    // The last connected pin becomes the menu pin, the rest of the level hides, bridges go.
    virtual void UnloadLevel();
    // Every pin pops in and the camera frames the level.
    void ActivateLevel();

protected:
    void Arrived() override;

private:
    engine::Task<bool> Start(PinPoint* currentPoint, const std::string& levelName,
                             engine::Vec3 cameraShift, engine::Quat cameraRotation);
};

} // namespace game
