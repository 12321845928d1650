/*
 * Turns CSS sizes and a device pixel ratio into whole-pixel buffer sizes, and page points into
 * engine screen points. An unusable ratio counts as 1 in both free functions. ToScreen divides by
 * the CSS sizes that SetSizes stored, and SetSizes takes only positive, finite ones, so the
 * divisors are never zero.
 */
#include "engine/web/CanvasMapping.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounded to the nearest pixel, at least 1; a size that is no number or beyond any screen
// (a broken layout) stays within int.
int WholePixels(double v) {
    constexpr double kLargest = 1 << 16;
    // Negated so that NaN, for which every ordered comparison is false, also gives 1.
    if (!(v >= 1))
        return 1;
    return static_cast<int>(std::lround(std::min(v, kLargest)));
}

double SaneRatio(double devicePixelRatio) {
    return devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
}

} // namespace

PixelSize DrawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio) {
    const double ratio = SaneRatio(devicePixelRatio);
    return {WholePixels(cssWidth * ratio), WholePixels(cssHeight * ratio)};
}

double DrawingPixelRatio(double devicePixelRatio) {
    return std::min(SaneRatio(devicePixelRatio), kMaxDrawingPixelRatio);
}

void CanvasMapping::SetSizes(double cssWidth, double cssHeight, PixelSize buffer) {
    if (!(cssWidth > 0) || !(cssHeight > 0) || !std::isfinite(cssWidth) ||
        !std::isfinite(cssHeight) || buffer.width <= 0 || buffer.height <= 0)
        return;
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    buffer_ = buffer;
}

Vec2 CanvasMapping::ToScreen(double cssX, double cssY) const {
    const double x = cssX * buffer_.width / cssWidth_;
    // Flips y: with a 600-pixel buffer over 300 CSS pixels, cssY 75 gives 600 - 150 = 450.
    const double y = buffer_.height - cssY * buffer_.height / cssHeight_;
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace engine
