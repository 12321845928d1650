/*
 * Works out how many screen pixels one canvas unit covers, and in which order a scene's canvases
 * are drawn. Canvases add themselves to a process-wide registry when enabled and leave it when
 * disabled; collecting filters that registry by scene, then sorts by sortOrder and hierarchy
 * position. Scale and size are computed from the current screen on each call, so nothing here
 * needs refreshing after a resize.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Enabled canvases of every scene. Handles, so a scene torn down without hooks cannot leave a
// dangling entry behind.
std::vector<Handle<Canvas>>& Registry() {
    static std::vector<Handle<Canvas>> registry;
    return registry;
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// A transform missing from the roots yields their count, which places it after every real root.
int RootIndex(const Scene& scene, const Transform& root) {
    const auto& roots = scene.Roots();
    auto it = std::find(roots.begin(), roots.end(), &root);
    return static_cast<int>(it - roots.begin());
}

// Whether `a` comes before `b` in a depth-first walk of the scene (an ancestor comes first).
bool BeforeInHierarchy(const Scene& scene, const Transform& a, const Transform& b) {
    const Transform* x = &a;
    const Transform* y = &b;
    int dx = Depth(*x), dy = Depth(*y);
    for (; dx > dy; --dx)
        x = x->Parent();
    for (; dy > dx; --dy)
        y = y->Parent();
    if (x == y) // one holds the other
        return Depth(a) < Depth(b);
    // Both sides are at equal depth here, so climbing in step stops at two siblings or at two
    // roots, whose parents are both null.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (!x->Parent())
        return RootIndex(scene, *x) < RootIndex(scene, *y);
    return x->SiblingIndex() < y->SiblingIndex();
}

} // namespace

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // A reference of zero or less (or not a number) falls back to the screen itself.
    float refW = referenceResolution.x > 0 ? referenceResolution.x : w;
    float refH = referenceResolution.y > 0 ? referenceResolution.y : h;
    // The reference turns with the screen: 1920x1080 on a 1080x1920 screen is swapped and gives 1,
    // where unswapped it would give 0.5625. The smaller ratio keeps the whole reference visible.
    if (scaleMode == ScaleMode::FitOriented) {
        if (ScreenIsLandscape() != (refW > refH))
            std::swap(refW, refH);
        return std::min(w / refW, h / refH);
    }
    float match = matchWidthOrHeight;
    match = std::isnan(match) ? 0.0f : Clamp01(match);
    const float logW = std::log2(w / refW);
    const float logH = std::log2(h / refH);
    // Blending logarithms balances opposite ratios: 2 and 0.5 at match 0.5 give 1, where a plain
    // average would give 1.25.
    return std::exp2(Lerp(logW, logH, match));
}

bool Canvas::ScreenIsLandscape() {
    return Screen::Width() > Screen::Height();
}

Rect Canvas::ScreenRect() const {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

void Canvas::OnEnabled() {
    Registry().emplace_back(this);
}

void Canvas::OnDisabled() {
    auto& registry = Registry();
    // Expired handles are swept out here too.
    std::erase_if(registry, [this](const Handle<Canvas>& h) { return !h || h.Get() == this; });
}

void Canvas::CollectInDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (const Handle<Canvas>& h : Registry())
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && &c->GetScene() == &scene)
            out.push_back(c);
    std::sort(out.begin(), out.end(), [&scene](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder)
            return a->sortOrder < b->sortOrder;
        // Equal sortOrder falls back to the hierarchy, so ancestors precede their descendants in
        // the list.
        return a != b && BeforeInHierarchy(scene, a->GetTransform(), b->GetTransform());
    });
}

} // namespace engine
