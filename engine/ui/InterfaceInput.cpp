#include "engine/ui/InterfaceInput.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <typeinfo>

namespace engine {

namespace {

bool g_pointerOver = false;

// Equal, or both not a number (which the scale treats alike).
bool SameValue(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A component destroyed at once leaves an empty slot until the end of the frame.
bool Usable(const Component* c) {
    return c && c->IsAlive() && c->Enabled();
}

// The first usable component of exactly type T on `object`.
template <class T> T* EnabledComponent(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (Usable(c) && typeid(*c) == typeid(T))
            return static_cast<T*>(c);
    }
    return nullptr;
}

// What the hit test needs of one object, found in one pass over its components.
struct Parts {
    const Canvas* canvas = nullptr;
    const UiRect* rect = nullptr;
    bool target = false;
};

// Calls image(i) for each usable Image, so the caller can note what it read.
template <class F> Parts PartsOf(const SceneObject& object, F&& image) {
    Parts parts;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component* c = object.ComponentAt(i);
        if (!c || !c->IsAlive())
            continue;
        const std::type_info& type = typeid(*c);
        // A canvas or rect counts whether enabled or not, as GetComponent finds them.
        if (type == typeid(Canvas)) {
            if (!parts.canvas)
                parts.canvas = static_cast<const Canvas*>(c);
        } else if (type == typeid(UiRect)) {
            if (!parts.rect)
                parts.rect = static_cast<const UiRect*>(c);
        } else if (!c->Enabled()) {
            continue;
        } else if (type == typeid(Button) || type == typeid(Slider)) {
            parts.target = true;
        } else if (type == typeid(Image)) {
            const auto* im = static_cast<const Image*>(c);
            image(*im);
            parts.target = parts.target || im->raycastTarget;
        }
    }
    return parts;
}

const Canvas* CanvasOn(const SceneObject& object) {
    return PartsOf(object, [](const Image&) {}).canvas;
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
        if (CanvasOn(o))
            break;
    }
    return {};
}

} // namespace

void InterfaceInput::Read::Clear() {
    scene = nullptr;
    canvases.clear();
    rects.clear();
    images.clear();
    groups.clear();
}

bool InterfaceInput::Read::StillHolds(const Scene& s) const {
    // The count first: while it stands, nothing read was destroyed, so the pointers are good.
    if (scene != &s || changes != s.ChangeCount() || screenW != Screen::Width() ||
        screenH != Screen::Height())
        return false;
    for (const CanvasState& c : canvases)
        if (c.canvas->sortOrder != c.sortOrder ||
            c.canvas->referenceResolution != c.referenceResolution ||
            !SameValue(c.canvas->matchWidthOrHeight, c.match) || c.canvas->scaleMode != c.mode)
            return false;
    for (const RectState& r : rects)
        if (r.rect->anchorMin != r.anchorMin || r.rect->anchorMax != r.anchorMax ||
            r.rect->pivot != r.pivot || r.rect->size != r.size)
            return false;
    for (const auto& [image, target] : images)
        if (image->raycastTarget != target)
            return false;
    for (const auto& [group, blocks] : groups)
        if (group->blocksPointer != blocks)
            return false;
    return true;
}

InterfaceInput::~InterfaceInput() {
    g_pointerOver = false;
}

bool InterfaceInput::IsPointerOverInterface() {
    return g_pointerOver;
}

bool InterfaceInput::BlocksPointerAt(const SceneObject& object, Read* read) {
    bool blocks = true;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component* c = object.ComponentAt(i);
        if (Usable(c) && typeid(*c) == typeid(GroupTransparency)) {
            const auto* group = static_cast<const GroupTransparency*>(c);
            if (read)
                read->groups.emplace_back(group, group->blocksPointer);
            blocks = blocks && group->blocksPointer;
        }
    }
    return blocks;
}

// The topmost target at `point` in the subtree of `object` (active, placed at `frame`):
// children are tried last to first, each before its parent, so the first hit is the one drawn
// on top. Nested canvases are left to their own turn. Notes what it reads in `read`, if any;
// what lies after the hit in this order is beneath it and cannot change the answer without a
// hierarchy change.
SceneObject* InterfaceInput::HitIn(SceneObject& object, bool target, const LayoutFrame& frame,
                                   Vec2 point, Read* read) {
    if (!BlocksPointerAt(object, read))
        return nullptr;
    const auto noteImage = [read](const Image& im) {
        if (read)
            read->images.emplace_back(&im, im.raycastTarget);
    };
    const auto& children = object.GetTransform().Children();
    for (std::size_t i = children.size(); i-- > 0;) {
        SceneObject& child = children[i]->Owner();
        if (!child.ActiveInHierarchy())
            continue;
        const Parts parts = PartsOf(child, noteImage);
        if (parts.canvas)
            continue;
        LayoutFrame childFrame = frame;
        if (parts.rect) {
            const UiRect& r = *parts.rect;
            if (read) {
                children[i]->SetWatched(true);
                read->rects.push_back({&r, r.anchorMin, r.anchorMax, r.pivot, r.size});
            }
            childFrame = frame.Child(r, child.GetTransform());
        }
        // An object without a rect is never a target itself, but its children may be.
        if (SceneObject* hit = HitIn(child, parts.rect && parts.target, childFrame, point, read))
            return hit;
    }
    if (target && frame.ScreenRect().Contains(point))
        return &object;
    return nullptr;
}

// Whether a group above a nested canvas lets the pointer through it.
bool InterfaceInput::PassedOverFromAbove(const SceneObject& canvasObject, Read* read) {
    for (const Transform* t = canvasObject.GetTransform().Parent(); t; t = t->Parent())
        if (!BlocksPointerAt(t->Owner(), read))
            return true;
    return false;
}

SceneObject* InterfaceInput::TopTarget(const std::vector<Canvas*>& canvases, Vec2 point,
                                       Read* read) {
    for (std::size_t i = canvases.size(); i-- > 0;) {
        Canvas& canvas = *canvases[i];
        SceneObject& root = canvas.Owner();
        if (PassedOverFromAbove(root, read))
            continue;
        const Parts parts = PartsOf(root, [read](const Image& im) {
            if (read)
                read->images.emplace_back(&im, im.raycastTarget);
        });
        if (SceneObject* found = HitIn(root, parts.rect && parts.target,
                                       LayoutFrame::ForCanvas(canvas), point, read))
            return found;
    }
    return nullptr;
}

SceneObject* InterfaceInput::Raycast(const Scene& scene, Vec2 screenPoint) {
    SceneObject* hit = Test(scene, screenPoint);
    haveResult_ = false; // what was read belongs to this point, not to the step's
    return hit;
}

Button* InterfaceInput::ButtonAt(const Scene& scene, Vec2 screenPoint) {
    std::vector<Canvas*> canvases;
    Canvas::CollectInDrawOrder(scene, canvases);
    SceneObject* target = TopTarget(canvases, screenPoint, nullptr);
    if (!target)
        return nullptr;
    Button* button = HandlerOf(*target).button;
    return button && button->IsInteractable() ? button : nullptr;
}

SceneObject* InterfaceInput::Test(const Scene& scene, Vec2 screenPoint) {
    ++hitTests_;
    read_.Clear();
    read_.scene = &scene;
    read_.screenW = Screen::Width();
    read_.screenH = Screen::Height();
    Canvas::CollectInDrawOrder(scene, canvases_);
    for (const Canvas* c : canvases_)
        read_.canvases.push_back(
            {c, c->sortOrder, c->referenceResolution, c->matchWidthOrHeight, c->scaleMode});
    SceneObject* found = TopTarget(canvases_, screenPoint, &read_);
    // Taken last, so it covers everything read above (marking a transform watched is no change).
    read_.changes = scene.ChangeCount();
    return found;
}

void InterfaceInput::Step(Scene& scene, const Clock&) {
    const Input* input = Input::Current();
    if (!input) {
        g_pointerOver = false;
        haveResult_ = false;
        pressedButton_.Reset();
        draggedSlider_.Reset();
        return;
    }
    const Vec2 point = input->PointerPosition();
    const bool down = input->PointerDown(), held = input->PointerHeld(), up = input->PointerUp();
    SceneObject* hit = nullptr;
    if (haveResult_ && !down && !up && point == lastPoint_ && read_.StillHolds(scene)) {
        hit = lastHit_.Get();
    } else {
        hit = Test(scene, point);
        haveResult_ = true;
        lastPoint_ = point;
        lastHit_ = hit;
    }
    g_pointerOver = hit != nullptr;

    if (down && up && held) {
        // Released and pressed again within one frame: the release belongs to the old press.
        Release(hit);
        Press(Raycast(scene, point), point);
        haveResult_ = false; // the listeners may have changed what the last test read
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
    if (down || up)
        haveResult_ = false; // listeners ran; the next step tests afresh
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
