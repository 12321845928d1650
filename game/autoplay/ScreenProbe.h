#pragma once

#include "engine/math/Vec2.h"
#include "game/level/PinList.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

// Where a finger touches `pin` to drag a bridge from or to it: the pin's centre on the bridge
// connector's trace plane, through the main camera, in screen pixels. None without a camera or
// a connector, and for a point not in front of the camera (it has no place on screen).
std::optional<engine::Vec2> PinScreenPoint(const PinPoint& pin);

// The pin the player drags from now: the first live pin of `pins` the hero stands on.
PinPoint* HeroPinOf(const PinList& pins);

// What a finger needs to play, read from the scene without changing it: the pins of the level
// being played and the buttons a tap would press. Costs nothing until asked; safe to ask at any
// moment between frames (no level, a level loading, a scene just rebuilt: empty lists).
class ScreenProbe {
public:
    struct Pin {
        engine::Vec2 at;    // PinScreenPoint
        bool hero = false;  // the pin a drag starts from now (HeroPinOf)
        bool taken = false; // already conquered
    };
    struct Button {
        std::string name; // of its scene object
        engine::Vec2 centre;
        engine::Vec2 size;
    };
    struct View {
        float width = 0, height = 0; // of the screen
        std::vector<Pin> pins;
        std::vector<Button> buttons;
    };

    // In screen pixels, origin at the bottom-left, y up. Pins only while the level is played
    // (bridges may be drawn); buttons only where a press at their centre, on screen, would
    // take that very button (enabled, active, interactable and not covered).
    static View Look(const engine::Scene& scene);
    // The same view on a page element of `cssWidth` x `cssHeight` showing the whole screen:
    // origin at its top-left, y down, in its units.
    static View ToCss(const View& view, float cssWidth, float cssHeight);
    // {"width":W,"height":H,"pins":[{"x","y","hero","taken"}],"buttons":[{"name","x","y","w","h"}]}
    // with coordinates to a hundredth.
    static std::string ToJson(const View& view);
};

} // namespace game
