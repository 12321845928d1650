#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <vector>

namespace engine {

class Button;
class Canvas;
class GroupTransparency;
class Image;
struct LayoutFrame;
class SceneObject;
class Slider;
class UiRect;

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
//
// The hit test runs only when the pointer moved, went down or up, or the interface may have
// changed since the last one: the scene's change count (hierarchy, activation, components,
// moves of the transforms the test read) or one of the fields it read (rectangles, image
// targets, group flags, canvas order and scale, the screen size). Otherwise the last result
// stands. Components are told apart by their exact type, as the drawing does.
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

    // The button a press at a screen point would take now, or none: the same hit test and
    // handler as a step's, interactable, but reading the scene only (nothing is noted or marked
    // watched, no step's answer changes). For code that looks at the interface from outside.
    static Button* ButtonAt(const Scene& scene, Vec2 screenPoint);

    // The button or slider held down by the pointer, if any.
    Button* PressedButton() const { return pressedButton_.Get(); }
    Slider* DraggedSlider() const { return draggedSlider_.Get(); }

    // How many hit tests the steps have made; the rest reused the last result.
    std::uint64_t HitTests() const { return hitTests_; }

private:
    // What the last hit test read, to tell whether it still holds.
    struct RectState {
        const UiRect* rect;
        Vec2 anchorMin, anchorMax, pivot, size;
    };
    struct CanvasState {
        const Canvas* canvas;
        int sortOrder;
        Vec2 referenceResolution;
        float match;
        Canvas::ScaleMode mode;
    };
    struct Read {
        const Scene* scene = nullptr;
        std::uint64_t changes = 0;
        int screenW = 0, screenH = 0;
        std::vector<CanvasState> canvases;
        std::vector<RectState> rects;
        std::vector<std::pair<const Image*, bool>> images;
        std::vector<std::pair<const GroupTransparency*, bool>> groups;
        void Clear();
        bool StillHolds(const Scene& scene) const;
    };

    // The hit test, noting what it reads in read_.
    SceneObject* Test(const Scene& scene, Vec2 screenPoint);
    // The hit test over `canvases` (in drawing order); notes what it reads in `read` if any.
    static SceneObject* TopTarget(const std::vector<Canvas*>& canvases, Vec2 point, Read* read);
    static SceneObject* HitIn(SceneObject& object, bool target, const LayoutFrame& frame,
                              Vec2 point, Read* read);
    static bool PassedOverFromAbove(const SceneObject& canvasObject, Read* read);
    static bool BlocksPointerAt(const SceneObject& object, Read* read);
    void Press(SceneObject* target, Vec2 point);
    void Release(SceneObject* target);

    std::vector<Canvas*> canvases_; // reused every step
    Handle<Button> pressedButton_;
    Handle<Slider> draggedSlider_;
    Read read_;
    bool haveResult_ = false;
    Vec2 lastPoint_{};
    Handle<SceneObject> lastHit_;
    std::uint64_t hitTests_ = 0;
};

} // namespace engine
