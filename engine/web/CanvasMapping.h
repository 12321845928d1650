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

// Between the page's coordinates of the canvas (CSS pixels from its top-left corner, y down)
// and the engine's screen (drawing-buffer pixels from the bottom-left, y up). Until sizes are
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
