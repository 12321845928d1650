#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

#include <string>

namespace engine {

// A picture (or a plain rectangle) filling its object's UiRect, optionally only in part: bars
// and timers fill by fillAmount.
class Image : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    Color color = Color::White();
    // The picture's name; empty draws a plain rectangle of `color`.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left. Other values count as 0.
    int fillOrigin = 0;
    // Radial fills sweep clockwise from their origin unless this is false.
    bool fillClockwise = true;
    // Rounds the corners of the drawn rectangle, in canvas units (0: square corners). At most
    // half the shorter side counts.
    float cornerRadius = 0;
    // A visible image blocks the pointer for what lies beneath (a dialog's backdrop).
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not a number counts as 0.
    void SetFillAmount(float amount);

    // The part of `full` that a Horizontal or Vertical fill shows; the whole of it for None
    // and Radial360 (whose wedge the drawing cuts out itself).
    Rect FilledRect(const Rect& full) const;

private:
    float fillAmount_ = 1;
};

} // namespace engine
