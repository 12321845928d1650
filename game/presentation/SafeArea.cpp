#include "game/presentation/SafeArea.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/ReservedArea.h"

#include <algorithm>

namespace game {

namespace {

engine::Rect Intersect(engine::Rect a, engine::Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Area(engine::Rect r) {
    return r.Empty() ? 0.0f : r.width * r.height;
}

// `area` with `cut` taken off along one edge: 0 left, 1 right, 2 bottom, 3 top.
engine::Rect CutAlong(engine::Rect area, engine::Rect cut, int edge) {
    float x0 = area.x, y0 = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
    switch (edge) {
    case 0:
        x0 = std::max(x0, cut.x + cut.width);
        break;
    case 1:
        x1 = std::min(x1, cut.x);
        break;
    case 2:
        y0 = std::max(y0, cut.y + cut.height);
        break;
    default:
        y1 = std::min(y1, cut.y);
        break;
    }
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whether `a` leaves the level more room than `b`: a longer shorter side first, since a level
// fits by its tighter side (a hint in a corner of a wide screen is better cut off sideways,
// keeping the screen's whole height), then the larger area.
bool Roomier(engine::Rect a, engine::Rect b) {
    const float sideA = a.Empty() ? 0.0f : std::min(a.width, a.height);
    const float sideB = b.Empty() ? 0.0f : std::min(b.width, b.height);
    if (sideA != sideB)
        return sideA > sideB;
    return Area(a) > Area(b);
}

// Every way of cutting the remaining rectangles, keeping the roomiest result. A handful of
// elements at most, so trying them all is cheap.
// Each cut is grown by `padding` as it is taken.
engine::Rect BestCut(engine::Rect area, std::span<const engine::Rect> cuts, float padding) {
    if (cuts.empty())
        return area;
    const engine::Rect r = cuts.front();
    const engine::Rect cut{r.x - padding, r.y - padding, r.width + 2 * padding,
                           r.height + 2 * padding};
    if (Area(Intersect(area, cut)) <= 0.0f)
        return BestCut(area, cuts.subspan(1), padding);
    engine::Rect best{area.x, area.y, 0, 0};
    for (int edge = 0; edge < 4; ++edge) {
        engine::Rect left = BestCut(CutAlong(area, cut, edge), cuts.subspan(1), padding);
        if (Roomier(left, best))
            best = left;
    }
    return best;
}

} // namespace

void SafeArea::ReservedRects(const engine::Scene& scene, std::vector<engine::Rect>& out) {
    out.clear();
    for (const engine::Handle<ReservedArea>& handle : ReservedArea::All()) {
        const ReservedArea* area = handle.Get();
        if (!area || &area->GetScene() != &scene || !area->IsActiveAndEnabled())
            continue;
        if (const auto* rect = area->Owner().GetComponent<engine::UiRect>()) {
            engine::Rect r = rect->ScreenRect();
            if (!r.Empty())
                out.push_back(r);
        }
    }
}

engine::Rect SafeArea::Of(const engine::Scene& scene, std::vector<engine::Rect>& scratch) {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    ReservedRects(scene, scratch);
    return Compute({0, 0, w, h}, scratch, std::min(w, h) * PaddingShare);
}

engine::Rect SafeArea::Of(const engine::Scene& scene) {
    std::vector<engine::Rect> scratch;
    return Of(scene, scratch);
}

engine::Rect SafeArea::Compute(engine::Rect screen, std::span<const engine::Rect> reserved,
                               float padding) {
    // A reserved rectangle off the inset screen cuts nothing (BestCut passes it by).
    const engine::Rect inner{screen.x + padding, screen.y + padding,
                             std::max(0.0f, screen.width - 2 * padding),
                             std::max(0.0f, screen.height - 2 * padding)};
    return BestCut(inner, reserved, padding);
}

} // namespace game
