/*
 * Keeps the fill amount within range and cuts a bar's rectangle down to match it.
 */
#include "engine/ui/Image.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

Rect Image::FilledRect(const Rect& full) const {
    Rect out = full;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        out.width = full.width * fillAmount_;
        // Shifts the start so the right edge stays put: x 10, width 200 and a fill of 0.25 give
        // width 50 at x 160.
        if (fillOrigin == 1)
            out.x = full.x + full.width - out.width;
        break;
    case FillMethod::Vertical:
        out.height = full.height * fillAmount_;
        if (fillOrigin == 1)
            out.y = full.y + full.height - out.height;
        break;
    case FillMethod::None:
    case FillMethod::Radial360:
        break;
    }
    return out;
}

} // namespace engine
