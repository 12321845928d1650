/*
 * Changes the play camera's lens so a level fits the safe area, and gives the camera its own lens
 * back when the level is left. Stage and game state events start Fit and Unfit, and OnAfterFrame
 * repeats the fit when the screen or the settled safe area no longer matches what the last fit
 * recorded. Both directions end in Glide, which keeps the one tween that drives the lens. The
 * normal field and aspect are read in OnCreated, before a fit overwrites them on the camera.
 */
#include "game/presentation/LevelFraming.h"

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/bridge/CameraController.h"
#include "game/core/EventsManager.h"
#include "game/core/Stage.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/presentation/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

// A safe area that moved by less than this, in pixels, is the same one.
constexpr float kSameArea = 1.5f;
// The share of the screen's shorter side the fit keeps clear inside the safe area.
constexpr float kFitSlackShare = 0.006f;

bool Same(engine::Rect a, engine::Rect b) {
    // The comparison is strict: a shift of 1.4 pixels on one side still counts as the same area,
    // one of 1.5 does not.
    return std::fabs(a.x - b.x) < kSameArea && std::fabs(a.y - b.y) < kSameArea &&
           std::fabs(a.width - b.width) < kSameArea && std::fabs(a.height - b.height) < kSameArea;
}

// How high the hero stands over `pin`'s base.
float FeetOver(const PinPoint* pin) {
    // Without a hero or a pin the height is 0, as if the hero stood level with the pin's base.
    const Hero* hero = HeroController::CurrentHero();
    return hero && pin ? hero->GetTransform().Position().y - pin->Position().y : 0.0f;
}

} // namespace

void LevelFraming::OnCreated() {
    EventsManager::OnStageStateChanged.Subscribe(this, &LevelFraming::StageStateChanged);
    EventsManager::OnGameStateChanged.Subscribe(this, &LevelFraming::GameStateChanged);
    // With no main camera at this point the handle stays empty, and Fit and Unfit then leave the
    // lens alone.
    if (engine::Camera* camera = engine::Camera::Main()) {
        camera_ = camera;
        normalFov_ = camera->fieldOfView;
        normalMinAspect_ = camera->minAspect;
    }
}

void LevelFraming::OnDestroyed() {
    EventsManager::OnStageStateChanged.Unsubscribe(this, &LevelFraming::StageStateChanged);
    EventsManager::OnGameStateChanged.Unsubscribe(this, &LevelFraming::GameStateChanged);
    if (tween_ && tween_->IsActive())
        tween_->Kill(false);
}

bool LevelFraming::IfMoving() const {
    return tween_ && tween_->IsActive();
}

void LevelFraming::StageStateChanged(StageState state) {
    // The level has just been shown and the camera is moving onto it; the hero stands on the
    // entry pin.
    if (state != StageState::Game)
        return;
    if (const LevelLoader* loader = _loader.Get())
        heroFeet_ = FeetOver(loader->GetFirstPin());
    Fit(_fitTime);
}

void LevelFraming::GameStateChanged(GameState state) {
    if (state != GameState::Stage && fitted_)
        Unfit(_fitTime);
}

void LevelFraming::OnAfterFrame() {
    if (!fitted_)
        return;
    // Outside StageState::Game the lens holds still, even if the safe area changes meanwhile.
    const Stage* stage = Stage::Instance.Get();
    if (!stage || stage->State() != StageState::Game)
        return;
    const engine::Rect area = SafeArea::Of(GetScene(), reserved_);
    const bool resized =
        engine::Screen::Width() != screenW_ || engine::Screen::Height() != screenH_;
    // A sliding element is followed once it has come to rest, not on every step of its slide.
    const bool settled = Same(area, lastArea_);
    // Stored before the decision so the next frame compares with this one. An element sliding 10
    // pixels a frame differs from the last frame each time and is ignored; on the first frame it
    // stands still the areas match, area_ is still the old one, and one glide to the new fit
    // starts.
    lastArea_ = area;
    if (resized)
        Fit(0.0f);
    else if (settled && !Same(area, area_))
        Fit(_fitTime);
}

LensFit LevelFraming::FitFor(const engine::Camera& camera, engine::Vec3 cameraPos,
                             const PinList& pins, const PinPoint* entry, LensFit::Limits limits,
                             LevelExtent::Keep keep) {
    // The hero's height is measured at the moment of the call, so the hero must be standing on
    // `entry`. The component's own fits pass the height stored at the level's start instead.
    return FitFor(camera, cameraPos, pins, entry, FeetOver(entry), limits, keep);
}

LensFit LevelFraming::FitFor(const engine::Camera& camera, engine::Vec3 cameraPos,
                             const PinList& pins, const PinPoint* entry, float heroFeet,
                             LensFit::Limits limits, LevelExtent::Keep keep) {
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    const engine::Rect area = SafeArea::Of(camera.GetScene());
    const engine::Quat rotation = camera.GetTransform().Rotation();
    // The position is the one passed in, not the camera's present one, because the camera may
    // still be on its way there; only the turn is read from the camera.
    const ViewPose pose{cameraPos, rotation, camera.nearClip};
    const std::vector<engine::Vec3> points =
        LevelExtent::Points(pins, entry, heroFeet, HeroController::CurrentHero(), pose, keep);
    // `limits` is a copy, so the caller's near distance is replaced here without changing the
    // designer's values.
    limits.nearClip = camera.nearClip;
    // Fitted a little inside the area: the hero's pose and its score's digits vary a little
    // from what was measured.
    const float slack = static_cast<float>(std::min(w, h)) * kFitSlackShare;
    // On a 1080 by 1920 screen the slack is 1080 * 0.006, about 6.5 pixels on each side. The lower
    // bound of 1 keeps the rectangle from vanishing or turning inside out when the safe area is
    // tiny.
    const engine::Rect inner{area.x + slack, area.y + slack, std::max(1.0f, area.width - 2 * slack),
                             std::max(1.0f, area.height - 2 * slack)};
    return LensFit::For(cameraPos, rotation, {static_cast<float>(w), static_cast<float>(h)}, inner,
                        points, limits);
}

// Nothing is remembered here for a later return: a caller that wants the former lens back has to
// save it first.
void LevelFraming::Apply(engine::Camera& camera, const LensFit& fit) {
    camera.minAspect = 0;
    camera.fieldOfView = fit.verticalFov;
    camera.lensShift = fit.lensShift;
}

void LevelFraming::Fit(float time) {
    engine::Camera* camera = camera_.Get();
    LevelLoader* loader = _loader.Get();
    if (!camera || !loader)
        return;
    // These record what the fit was made for; OnAfterFrame measures later frames against them, so
    // they must be renewed with each fit or the same change would trigger it again.
    screenW_ = engine::Screen::Width();
    screenH_ = engine::Screen::Height();
    area_ = SafeArea::Of(GetScene(), reserved_);
    lastArea_ = area_;
    // CreatedPins must be set by now, so a fit belongs after the level's pins have been made.
    const LensFit fit = FitFor(*camera, loader->GetCameraPos(), *loader->CreatedPins,
                               loader->GetFirstPin(), heroFeet_, _limits, _keep);
    fitted_ = true;
    Glide(*camera, fit.verticalFov, fit.lensShift, time, false);
}

void LevelFraming::Unfit(float time) {
    // Cleared first, so OnAfterFrame cannot start a new fit while the lens glides back.
    fitted_ = false;
    engine::Camera* camera = camera_.Get();
    if (!camera)
        return;
    // The normal view's field on this screen, reached smoothly, then the normal settings.
    const float fov = camera->fieldOfView;
    const float minAspect = camera->minAspect;
    // The camera itself works out the normal field: it gets the normal settings for one reading,
    // then the present ones again before the glide starts from them.
    camera->fieldOfView = normalFov_;
    camera->minAspect = normalMinAspect_;
    const float normal = camera->VerticalFieldOfView();
    camera->fieldOfView = fov;
    camera->minAspect = minAspect;
    Glide(*camera, normal, {}, time, true);
}

void LevelFraming::Glide(engine::Camera& camera, float fov, engine::Vec2 shift, float time,
                         bool restore) {
    // An earlier glide is stopped first, otherwise two tweens would write the same lens.
    if (tween_ && tween_->IsActive())
        tween_->Kill(false);
    // The lens is driven directly while fitted: the field as it looks now, without the
    // widening for narrow screens.
    const float from = camera.VerticalFieldOfView();
    // `from` has to be read before this line. With minAspect at 0 the widening is gone, and on a
    // narrow screen the view would jump as the glide begins.
    camera.minAspect = 0;
    camera.fieldOfView = from;
    // The callbacks hold a handle and copies of the normal values, not this component, so they do
    // nothing once the camera is gone and do not depend on the component's lifetime.
    engine::Handle<engine::Camera> handle = &camera;
    auto finish = [handle, restore, normalFov = normalFov_, normalMinAspect = normalMinAspect_] {
        if (engine::Camera* c = handle.Get(); c && restore) {
            c->fieldOfView = normalFov;
            c->minAspect = normalMinAspect;
            c->lensShift = {};
        }
    };
    // Written as a negation so that zero, negative and NaN times all take effect at once. No tween
    // exists on this path, so `finish` is called by hand.
    if (!(time > 0)) {
        camera.fieldOfView = fov;
        camera.lensShift = shift;
        finish();
        return;
    }
    // Field and shift travel as one vector (x the field, y and z the shift), so they share one
    // easing and arrive together.
    tween_ = engine::tweens::To<engine::Vec3>(
        [handle]() -> engine::Vec3 {
            const engine::Camera* c = handle.Get();
            return c ? engine::Vec3{c->fieldOfView, c->lensShift.x, c->lensShift.y}
                     : engine::Vec3{};
        },
        [handle](engine::Vec3 v) {
            if (engine::Camera* c = handle.Get()) {
                c->fieldOfView = v.x;
                c->lensShift = {v.y, v.z};
            }
        },
        {fov, shift.x, shift.y}, time);
    // The controller's own easing keeps the lens in step with the camera's move; the sine is used
    // when there is no controller.
    engine::Ease ease = engine::Ease::InOutSine;
    if (const CameraController* controller = CameraController::Instance.Get())
        ease = controller->_moveEasing;
    tween_->SetEase(ease);
    // After an Unfit the glide ends on the field the normal settings give on this screen, so
    // swapping them in here causes no visible jump. After a Fit `finish` changes nothing.
    tween_->OnComplete(finish);
}

} // namespace game
