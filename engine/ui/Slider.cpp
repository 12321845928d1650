/*
 * Keeps a value inside a range and lets a drag set it. DragTo finds how far along the slider's
 * ScreenRect a point lies, SetNormalizedValue turns that fraction into a value, and SetValue
 * constrains, stores and reports it. Constrain runs on storing and again on reading, since the
 * range fields are public and may change in between.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float value) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    float v = Clamp(value, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // Rounding may leave a range with fractional ends; stay on whole numbers inside it.
        const float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
        // With ends 0.5 and 2.5, a value of 2.5 rounds to 3 and comes back to 2. Between 0.2 and
        // 0.8 there is no whole number, so 0.6 rounds to 1 and ends at 0.8.
        v = wholeLo <= wholeHi ? Clamp(v, wholeLo, wholeHi) : Clamp(v, lo, hi);
    }
    return v;
}

void Slider::SetValue(float value) {
    if (std::isnan(value))
        return;
    // Both readings go through Value(), so listeners hear of a change in what callers see, not in
    // the raw value_.
    const float before = Value();
    value_ = Constrain(value);
    const float after = Value();
    if (after != before)
        onValueChanged.Invoke(after);
}

void Slider::SetValueWithoutNotify(float value) {
    if (!std::isnan(value))
        value_ = Constrain(value);
}

float Slider::NormalizedValue() const {
    return InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float normalized) {
    if (!std::isnan(normalized))
        SetValue(Lerp(minValue, maxValue, Clamp01(normalized)));
}

bool Slider::IsInteractable() const {
    return interactable && GroupTransparency::InteractableInHierarchy(Owner());
}

void Slider::DragTo(Vec2 screenPoint) {
    const UiRect* rect = Owner().GetComponent<UiRect>();
    if (!rect)
        return;
    const Rect r = rect->ScreenRect();
    if (r.Empty())
        return;
    float t = 0;
    switch (direction) {
    case Direction::LeftToRight:
        t = InverseLerp(r.x, r.x + r.width, screenPoint.x);
        break;
    case Direction::RightToLeft:
        // Over x 100 to 300, a point at 150 gives 0.25 from the left and so 0.75 here.
        t = 1 - InverseLerp(r.x, r.x + r.width, screenPoint.x);
        break;
    case Direction::BottomToTop:
        t = InverseLerp(r.y, r.y + r.height, screenPoint.y);
        break;
    case Direction::TopToBottom:
        t = 1 - InverseLerp(r.y, r.y + r.height, screenPoint.y);
        break;
    }
    SetNormalizedValue(t);
}

} // namespace engine
