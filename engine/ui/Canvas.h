#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Scene;

// The root of an interface tree. Its rectangle covers the whole screen; layout below it is in
// canvas units, which ScaleFactor() turns into screen pixels.
class Canvas : public Component {
public:
    enum class ScaleMode {
        // By width, by height or a blend of the two, as matchWidthOrHeight says.
        MatchWidthOrHeight,
        // The reference turned to the screen's orientation (its long side along the screen's
        // long side) and scaled to fit inside the screen: a layout for an upright 1080 x 1920
        // sees at least 1080 x 1920 units upright and at least 1920 x 1080 units sideways, and
        // a canvas unit is as large on screen in either orientation.
        FitOriented,
    };

    // The screen the layout was made for.
    Vec2 referenceResolution{1080, 1920};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    // 0 scales by width, 1 by height; in between blends the two logarithmically, so a screen
    // twice as wide and half as tall keeps the scale at 0.5.
    float matchWidthOrHeight = 0;
    // Higher draws on top and gets the pointer first.
    int sortOrder = 0;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // Whether the screen is wider than tall, the shape FitOriented turns the reference for.
    static bool ScreenIsLandscape();
    // The canvas in screen pixels: the whole screen.
    Rect ScreenRect() const;
    // The canvas in its own units: origin at the bottom-left, ScaleFactor() times smaller.
    Vec2 Size() const;

    // Every enabled canvas of `scene` in drawing order (bottom first): by sortOrder, then by
    // their order in the scene hierarchy. Fills `out` (cleared first) so callers can reuse it.
    static void CollectInDrawOrder(const Scene& scene, std::vector<Canvas*>& out);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace engine
