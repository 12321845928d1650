#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/ListenerList.h"

namespace engine {

// What a slider calls with its new value.
using SliderEvent = ListenerList<float>;

// A value between minValue and maxValue set by dragging along the object's UiRect (see
// InterfaceInput). The value is kept within the current range on every read, so changing the
// range later needs no extra call.
class Slider : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    SliderEvent onValueChanged;

    float Value() const { return Constrain(value_); }
    // Clamped to the range (rounded with wholeNumbers); listeners hear of it only when the value
    // actually changes. Not a number is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value sits in the range, 0 at minValue, 1 at maxValue; 0 for an empty range.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Its own flag and every GroupTransparency above it allow input.
    bool IsInteractable() const;
    // Sets the value from a screen point along the slider's rectangle, as a drag does.
    void DragTo(Vec2 screenPoint);

private:
    float Constrain(float value) const;

    float value_ = 0;
};

} // namespace engine
