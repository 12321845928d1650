#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Rect.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"
#include "game/level/PinList.h"
#include "game/presentation/LensFit.h"
#include "game/presentation/LevelExtent.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

class LevelLoader;
class PinPoint;

// Fits the level's view to the screen it is played on: when a level is shown, the play
// camera keeps the place and turn the level gives it and changes only its lens (field of view
// and an off-centre shift), so that every pin with what stands on it, every label and the hero
// on any pin lie inside the safe area. Fitted again when the safe area or the screen changes
// during the level; the menu and the kingdom get the camera's own view back.
class LevelFraming : public engine::Component {
public:
    // Designer values.
    engine::Handle<LevelLoader> _loader;
    float _fitTime = 0.5f; // with the camera's move onto the level
    LensFit::Limits _limits;
    // What the fit keeps in view; PinCentres only to show what it cuts.
    LevelExtent::Keep _keep = LevelExtent::Keep::Everything;

    bool IfFitted() const { return fitted_; }
    // The safe area the current fit was made for.
    engine::Rect FittedArea() const { return area_; }
    // Whether the lens is still gliding to its fit.
    bool IfMoving() const;
    // Fits at once for the screen and safe area as they are now (no glide).
    void FitNow() { Fit(0.0f); }

    // The lens that frames `pins` from a camera at `cameraPos` turned as `camera` is, in the
    // safe area of the camera's scene on the current screen; the hero stands on `entry` now.
    // Shared with the editing scene, which frames its level the same way.
    static LensFit FitFor(const engine::Camera& camera, engine::Vec3 cameraPos, const PinList& pins,
                          const PinPoint* entry, LensFit::Limits limits,
                          LevelExtent::Keep keep = LevelExtent::Keep::Everything);
    // Puts `fit` on `camera` at once; no widening for narrow screens while it holds.
    static void Apply(engine::Camera& camera, const LensFit& fit);

protected:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void StageStateChanged(StageState state);
    void GameStateChanged(GameState state);
    void Fit(float time);
    void Unfit(float time);
    void Glide(engine::Camera& camera, float fov, engine::Vec2 shift, float time, bool restore);
    static LensFit FitFor(const engine::Camera& camera, engine::Vec3 cameraPos, const PinList& pins,
                          const PinPoint* entry, float heroFeet, LensFit::Limits limits,
                          LevelExtent::Keep keep);

    engine::Handle<engine::Camera> camera_;
    float normalFov_ = 60.0f;
    float normalMinAspect_ = 0.0f;
    bool fitted_ = false;
    // How high the hero stands over a pin's base, measured on the entry pin as the level
    // starts (later the hero may be on a bridge).
    float heroFeet_ = 0;
    engine::Rect area_{};
    engine::Rect lastArea_{};
    int screenW_ = 0, screenH_ = 0;
    std::shared_ptr<engine::Vec3Tween> tween_;
    // The reserved rectangles, kept between frames so reading the safe area allocates nothing.
    std::vector<engine::Rect> reserved_;
};

} // namespace game
