#include "engine/ui/InterfaceInput.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

bool g_pointerOver = false;

// The first live component of type T on `object` that is enabled, found without building a list.
template <class T> T* EnabledComponent(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* c = dynamic_cast<T*>(object.ComponentAt(i));
        if (c && c->IsAlive() && c->Enabled())
            return c;
    }
    return nullptr;
}

bool IsTarget(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        // A component destroyed at once leaves an empty slot until the end of the frame.
        if (!c || !c->IsAlive() || !c->Enabled())
            continue;
        if (dynamic_cast<Button*>(c) || dynamic_cast<Slider*>(c))
            return true;
        if (auto* image = dynamic_cast<Image*>(c); image && image->raycastTarget)
            return true;
    }
    return false;
}

// The topmost target at `point` in the subtree of `object` (active, placed at `frame`):
// children are tried last to first, each before its parent, so the first hit is the one drawn
// on top. Nested canvases are left to their own turn.
SceneObject* HitIn(SceneObject& object, const LayoutFrame& frame, Vec2 point) {
    if (!GroupTransparency::BlocksPointerAt(object))
        return nullptr;
    const auto& children = object.GetTransform().Children();
    for (std::size_t i = children.size(); i-- > 0;) {
        SceneObject& child = children[i]->Owner();
        if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>())
            continue;
        const UiRect* rect = child.GetComponent<UiRect>();
        const LayoutFrame childFrame = rect ? frame.Child(*rect, child.GetTransform()) : frame;
        if (SceneObject* hit = HitIn(child, childFrame, point))
            return hit;
    }
    if (object.GetComponent<UiRect>() && IsTarget(object) && frame.ScreenRect().Contains(point))
        return &object;
    return nullptr;
}

// Whether a group above a nested canvas lets the pointer through it.
bool PassedOverFromAbove(const SceneObject& canvasObject) {
    for (const Transform* t = canvasObject.GetTransform().Parent(); t; t = t->Parent())
        if (!GroupTransparency::BlocksPointerAt(t->Owner()))
            return true;
    return false;
}

struct Handler {
    Button* button = nullptr;
    Slider* slider = nullptr;
};

// The first Button or Slider on `target` or above it, up to its canvas.
Handler HandlerOf(const SceneObject& target) {
    for (const Transform* t = &target.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->Owner();
        if (Button* b = EnabledComponent<Button>(o))
            return {b, nullptr};
        if (Slider* s = EnabledComponent<Slider>(o))
            return {nullptr, s};
        if (o.GetComponent<Canvas>())
            break;
    }
    return {};
}

} // namespace

InterfaceInput::~InterfaceInput() {
    g_pointerOver = false;
}

bool InterfaceInput::IsPointerOverInterface() {
    return g_pointerOver;
}

SceneObject* InterfaceInput::Raycast(const Scene& scene, Vec2 screenPoint) {
    Canvas::CollectInDrawOrder(scene, canvases_);
    for (std::size_t i = canvases_.size(); i-- > 0;) {
        Canvas& canvas = *canvases_[i];
        SceneObject& root = canvas.Owner();
        if (PassedOverFromAbove(root))
            continue;
        if (SceneObject* hit = HitIn(root, LayoutFrame::ForCanvas(canvas), screenPoint))
            return hit;
    }
    return nullptr;
}

void InterfaceInput::Step(Scene& scene, const Clock&) {
    const Input* input = Input::Current();
    if (!input) {
        g_pointerOver = false;
        pressedButton_.Reset();
        draggedSlider_.Reset();
        return;
    }
    const Vec2 point = input->PointerPosition();
    SceneObject* hit = Raycast(scene, point);
    g_pointerOver = hit != nullptr;

    const bool down = input->PointerDown(), held = input->PointerHeld(), up = input->PointerUp();
    if (down && up && held) {
        // Released and pressed again within one frame: the release belongs to the old press.
        Release(hit);
        Press(Raycast(scene, point), point);
        return;
    }
    if (down) {
        Press(hit, point);
    } else if (Slider* slider = draggedSlider_.Get()) {
        if (held && slider->IsActiveAndEnabled() && slider->IsInteractable())
            slider->DragTo(point);
        else
            draggedSlider_.Reset();
    }

    if (up) {
        // A press this frame may have run slider listeners that changed the interface.
        Release(down ? Raycast(scene, point) : hit);
    } else if (!held) {
        // The release was never seen (the input was swapped, say): let go all the same.
        pressedButton_.Reset();
        draggedSlider_.Reset();
    }
}

void InterfaceInput::Press(SceneObject* target, Vec2 point) {
    pressedButton_.Reset();
    draggedSlider_.Reset();
    if (!target)
        return;
    const Handler handler = HandlerOf(*target);
    if (handler.button && handler.button->IsInteractable()) {
        pressedButton_ = handler.button;
    } else if (handler.slider && handler.slider->IsInteractable()) {
        draggedSlider_ = handler.slider;
        handler.slider->DragTo(point);
    }
}

void InterfaceInput::Release(SceneObject* target) {
    Button* button = pressedButton_.Get();
    pressedButton_.Reset();
    draggedSlider_.Reset();
    if (button && target && HandlerOf(*target).button == button)
        button->Click();
}

} // namespace engine
