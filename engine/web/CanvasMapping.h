#pragma once

#include "engine/math/Vec2.h"

namespace engine {

struct PixelSize {
    int width = 1;
    int height = 1;
    bool operator==(const PixelSize&) const = default;
};

// The drawing buffer for a canvas laid out at this CSS size on a screen with this many device
// pixels to a CSS pixel: whole pixels, so a phone at scale 3 draws one pixel per device pixel,
// and never empty (a canvas laid out at zero size keeps a 1 x 1 buffer).
PixelSize DrawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio);

// More than two drawn pixels to a CSS pixel shows little more to the eye and costs fill a phone
// cannot spare (at scale 3, 2.25 times the pixels of scale 2): the canvas draws at the device's
// ratio up to this, while the game's screen keeps the device's own.
inline constexpr double kMaxDrawingPixelRatio = 2;
// The canvas's drawn pixels to a CSS pixel for this device's ratio (1 for one that is no number).
double DrawingPixelRatio(double devicePixelRatio);
// Multisampling costs a pass over every sample; it pays only where pixels are large enough for
// stair-stepped edges to show, below this many drawn pixels to a CSS pixel.
inline constexpr double kMultisampleBelowPixelRatio = 1.5;

// Between the page's coordinates of the canvas (CSS pixels from its top-left corner, y down)
// and the engine's screen (pixels from the bottom-left, y up, at the device's full pixel ratio
// whatever the drawing buffer's). Until sizes are
// given, both are 1 x 1.
class CanvasMapping {
public:
    // A canvas with no CSS size (hidden, not laid out yet) keeps the sizes it had.
    void SetSizes(double cssWidth, double cssHeight, PixelSize buffer);

    double CssWidth() const { return cssWidth_; }
    double CssHeight() const { return cssHeight_; }
    PixelSize Buffer() const { return buffer_; }

    Vec2 ToScreen(double cssX, double cssY) const;

private:
    double cssWidth_ = 1, cssHeight_ = 1;
    PixelSize buffer_{};
};

} // namespace engine
