/*
 * Keeps a panel in step with the store's problem: each frame it hides the panel, or shows the
 * matching text and then finds a place for it. Places are tried in order by really moving the
 * panel and measuring where it lands on the screen.
 */
#include "game/presentation/SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/HintPanel.h"

#include <algorithm>

namespace game {

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlap(engine::Rect a, engine::Rect b) {
    if (a.Empty() || b.Empty())
        return false;
    return std::max(a.x, b.x) < std::min(a.x + a.width, b.x + b.width) &&
           std::max(a.y, b.y) < std::min(a.y + a.height, b.y + b.height);
}

void Put(engine::UiRect& rect, const SaveNotice::Place& place) {
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.pivot = place.pivot;
    rect.size = place.size;
    engine::Transform& transform = rect.GetTransform();
    // Only x and y come from the place; the panel keeps its own depth.
    const engine::Vec3 at = transform.LocalPosition();
    if (at.x != place.offset.x || at.y != place.offset.y)
        transform.SetLocalPosition({place.offset.x, place.offset.y, at.z});
}

} // namespace

std::string SaveNotice::Text(const std::string& problem) {
    return problem.empty() ? std::string() : "Progress cannot be saved: " + problem;
}

void SaveNotice::OnAfterFrame() {
    HintPanel* panel = _panel.Get();
    if (!panel)
        return;
    const engine::SaveProblem problem = engine::KeyValueStore::Global().ProblemKind();
    if (problem == engine::SaveProblem::None) {
        panel->Hide();
        shown_ = problem;
        return;
    }
    // The text is set again only when the panel was hidden or the problem changed, for example
    // from one kind to another.
    if (!panel->IfShown() || problem != shown_)
        panel->Show(Text(std::string(engine::SaveProblemText(problem))));
    shown_ = problem;
    // Done each frame, as the elements to avoid may appear, move or go while the notice stands.
    Arrange(*panel);
}

void SaveNotice::Arrange(HintPanel& panel) const {
    engine::UiRect* rect = panel.Owner().GetComponent<engine::UiRect>();
    const std::vector<Place>& places = engine::Canvas::ScreenIsLandscape() ? _sideways : _upright;
    if (!rect)
        return;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The panel has to be put in place before Clear, which reads its screen rectangle. The
        // last place is taken without a test, and an empty list leaves the panel where it is.
        Put(*rect, places[i]);
        if (i + 1 == places.size() || Clear(*rect))
            return;
    }
}

bool SaveNotice::Clear(const engine::UiRect& rect) const {
    const engine::Rect mine = rect.ScreenRect();
    for (const engine::Handle<engine::UiRect>& other : _keepClearOf)
        if (const engine::UiRect* element = other.Get())
            if (element->Owner().ActiveInHierarchy() && Overlap(mine, element->ScreenRect()))
                return false;
    return true;
}

} // namespace game
