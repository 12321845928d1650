/*
 * Turns the scene into points a finger can touch. Look gathers the level's pins and the pressable
 * buttons, ToCss can then rescale that view and turn it top-down, and ToJson writes either form as
 * text; the last two work on the view alone and never go back to the scene. PinScreenPoint and
 * HeroPinOf are shared with the automatic player, so its drags and the reported view agree on
 * where a pin is.
 */
#include "game/autoplay/ScreenProbe.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/LayoutFrame.h"
#include "game/bridge/BridgeConnector.h"
#include "game/core/GameController.h"
#include "game/core/Stage.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {

namespace {

bool Live(const engine::Handle<PinPoint>& pin) {
    // An empty handle fails first, before the owner is reached through it.
    return pin && pin->Owner().ActiveInHierarchy();
}

bool Finite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A hundredth of a pixel is finer than any touch; the text stays short.
double Hundredths(float v) {
    // Widened to double before scaling, so the rounding does not happen in float: 12.3456 becomes
    // 12.35.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

bool LevelPlayed() {
    const GameController* game = GameController::Instance.Get();
    const Stage* stage = Stage::Instance.Get();
    // Both states must agree, so a level already won or lost shows no pins.
    return game && stage && game->State() == GameState::Stage && stage->State() == StageState::Game;
}

void LookAtPins(const engine::Scene& scene, std::vector<ScreenProbe::Pin>& out) {
    if (!LevelPlayed())
        return;
    const LevelLoader* loader = scene.FindComponent<LevelLoader>();
    if (!loader)
        return;
    const PinList& pins = *loader->CreatedPins;
    const PinPoint* hero = HeroPinOf(pins);
    for (const engine::Handle<PinPoint>& pin : pins) {
        if (!Live(pin))
            continue;
        const std::optional<engine::Vec2> at = PinScreenPoint(*pin);
        // Non-finite points are dropped here, as JSON has no number for them. Unlike buttons, pins
        // are not tested against the screen's edges and may lie outside.
        if (at && Finite(*at))
            out.push_back({*at, pin.Get() == hero, pin->IfConquered()});
    }
}

void LookAtButtons(const engine::Scene& scene, std::vector<ScreenProbe::Button>& out) {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    for (const engine::Button* button : scene.FindComponents<engine::Button>()) {
        // Placed as the hit test places it.
        const engine::Rect rect = engine::LayoutFrame::Of(button->GetTransform()).ScreenRect();
        const engine::Vec2 centre = rect.Center();
        // The edges count as inside: on a screen 800 wide, a centre at x 800 passes and one at
        // 800.5 does not.
        if (rect.Empty() || !Finite(centre) || centre.x < 0 || centre.x > w || centre.y < 0 ||
            centre.y > h)
            continue;
        // The input's own hit test decides: if it finds another button at this point, or none,
        // this one is left out.
        if (engine::InterfaceInput::ButtonAt(scene, centre) != button)
            continue;
        out.push_back({button->Owner().Name(), centre, {rect.width, rect.height}});
    }
}

} // namespace

std::optional<engine::Vec2> PinScreenPoint(const PinPoint& pin) {
    const engine::Camera* camera = engine::Camera::Main();
    const BridgeConnector* connector = BridgeConnector::Instance.Get();
    if (!camera || !connector)
        return std::nullopt;
    const engine::Vec3 p = pin.Position();
    // The trace height replaces the pin's own, because the connector measures drags on that plane;
    // seen at an angle, a point at another height would land elsewhere on screen.
    const engine::Vec3 s = camera->WorldToScreenPoint({p.x, connector->_traceY(), p.z});
    // Written as a negated test so that a NaN depth is refused along with zero and negative ones.
    if (!(s.z > 0))
        return std::nullopt;
    return engine::Vec2{s.x, s.y};
}

PinPoint* HeroPinOf(const PinList& pins) {
    for (const engine::Handle<PinPoint>& pin : pins)
        if (Live(pin) && pin->IfCanBeSelected())
            return pin.Get();
    return nullptr;
}

ScreenProbe::View ScreenProbe::Look(const engine::Scene& scene) {
    View view;
    view.width = static_cast<float>(engine::Screen::Width());
    view.height = static_cast<float>(engine::Screen::Height());
    LookAtPins(scene, view.pins);
    LookAtButtons(scene, view.buttons);
    return view;
}

ScreenProbe::View ScreenProbe::ToCss(const View& view, float cssWidth, float cssHeight) {
    // An empty screen maps nothing anywhere; keep the points where they are.
    const float sx = view.width > 0 ? cssWidth / view.width : 1.0f;
    // Each axis has its own scale, so an element of another shape stretches the view.
    const float sy = view.height > 0 ? cssHeight / view.height : 1.0f;
    const auto point = [&](engine::Vec2 p) {
        // The flip comes before the scaling: with a view 600 high shown at 300, y 450 becomes (600
        // - 450) * 0.5 = 75.
        return engine::Vec2{p.x * sx, (view.height - p.y) * sy};
    };
    // The conversion keeps reading the input view, so overwriting the copy's height does not
    // disturb the flip.
    View css = view;
    css.width = cssWidth;
    css.height = cssHeight;
    for (Pin& pin : css.pins)
        pin.at = point(pin.at);
    for (Button& button : css.buttons) {
        button.centre = point(button.centre);
        // Sizes are lengths without an origin, so they are scaled but not flipped.
        button.size = {button.size.x * sx, button.size.y * sy};
    }
    return css;
}

std::string ScreenProbe::ToJson(const View& view) {
    // Made an array from the start, so a view without pins is written as [] and not null.
    nlohmann::ordered_json pins = nlohmann::ordered_json::array();
    for (const Pin& pin : view.pins)
        pins.push_back({{"x", Hundredths(pin.at.x)},
                        {"y", Hundredths(pin.at.y)},
                        {"hero", pin.hero},
                        {"taken", pin.taken}});
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const Button& button : view.buttons)
        buttons.push_back({{"name", button.name},
                           {"x", Hundredths(button.centre.x)},
                           {"y", Hundredths(button.centre.y)},
                           {"w", Hundredths(button.size.x)},
                           {"h", Hundredths(button.size.y)}});
    // The ordered type keeps keys in the order they are added here.
    nlohmann::ordered_json out;
    out["width"] = Hundredths(view.width);
    out["height"] = Hundredths(view.height);
    out["pins"] = std::move(pins);
    out["buttons"] = std::move(buttons);
    // A name that is not valid UTF-8 is written with the bad bytes replaced, never refused.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace game
