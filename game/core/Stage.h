#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"
#include "game/level/PinList.h"

namespace engine {
class Transform;
}

namespace game {

class LoadProcess;
class PinPoint;

// One level run: brings the level in when the game state becomes Stage, lets the player
// play, judges every resolved attack, and on a win or a loss unloads the level and goes back
// to the menu state. One in the scene.
class Stage : public engine::Component {
public:
    using StageState = game::StageState;

    static inline engine::Handle<Stage> Instance;

    // Designer values, set before the stage first becomes active.
    engine::Handle<engine::Transform> _stageCamera;       // the play camera's placement
    engine::Handle<engine::Transform> _stageCameraTarget; // the framed pin in that placement
    engine::Handle<LoadProcess> _loadProcess;

    StageState State() const { return state_; }
    // Stores the state and announces it, on every assignment.
    void SetState(StageState state);

    // Abandons the run and starts the same level again (the lose state, then a start request).
    void RestartLevel();
    // Reloads the scene; the saved values and the event lists stay.
    static void Restart();
    static void SoftRestart();

    // Every pin of the level is conquered (true without pins).
    bool CheckFinish() const;

    engine::Vec3 StageCameraShift() const { return stageCameraShift_; }
    engine::Quat StageCameraRotation() const { return stageCameraRotation_; }

    void OnGameStateChanged(GameState state);
    void OnLevelLoaded(const SharedPinList& pins);
    void OnPointCaptured(PinPoint* point, bool ifCaptured);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Task<void> StartLoadStageProcess(engine::Handle<PinPoint> currentPin);

    engine::Vec3 stageCameraShift_;
    engine::Quat stageCameraRotation_;
    SharedPinList allPins_;
    StageState state_ = StageState::Pause;
};

} // namespace game
