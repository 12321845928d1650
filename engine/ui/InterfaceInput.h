#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace engine {

class Button;
class Canvas;
class SceneObject;
class Slider;

// Routes the primary pointer to the interface, right after input is sampled
// (Runtime::Phase::Interface).
//
// Pointer targets are active objects with a UiRect under an enabled canvas that carry an
// enabled Button, Slider, or Image with raycastTarget. The topmost target under the pointer
// gets it: highest canvas sortOrder first, then the last in drawing order (later siblings and
// children draw over earlier ones). Subtrees under a GroupTransparency that does not block the
// pointer are passed over; one that is not interactable still blocks but keeps the Buttons and
// Sliders beneath it from reacting.
//
// On "went down" the first Button or Slider on the target or above it (up to the canvas) is
// pressed, if it is interactable. A pressed button is clicked on "went up" when the topmost
// target under the pointer then still belongs to it (the button itself or something inside it
// with no nearer Button or Slider) and it is still interactable and active. A pressed slider
// follows the pointer on every held frame until release, inside its rectangle or not.
// A press and release within one frame click; a release and a new press within one frame
// end the old press first.
class InterfaceInput : public FrameSystem {
public:
    InterfaceInput() = default;
    ~InterfaceInput() override;
    InterfaceInput(const InterfaceInput&) = delete;
    InterfaceInput& operator=(const InterfaceInput&) = delete;

    void Step(Scene& scene, const Clock& clock) override;

    // Whether the primary pointer was over a pointer target at the last step of any
    // InterfaceInput; game code asks it before treating a touch as aimed at the world.
    static bool IsPointerOverInterface();

    // The topmost pointer target of `scene` at a screen point, or none.
    SceneObject* Raycast(const Scene& scene, Vec2 screenPoint);

    // The button or slider held down by the pointer, if any.
    Button* PressedButton() const { return pressedButton_.Get(); }
    Slider* DraggedSlider() const { return draggedSlider_.Get(); }

private:
    void Press(SceneObject* target, Vec2 point);
    void Release(SceneObject* target);

    std::vector<Canvas*> canvases_; // reused every step
    Handle<Button> pressedButton_;
    Handle<Slider> draggedSlider_;
};

} // namespace engine
