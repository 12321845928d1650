#include "game/meta/KingdomVisualGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/util/ListExtentions.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace game {

namespace {

using Parts = std::vector<engine::Handle<engine::SceneObject>>;

// Parts ordered by a key read once per part; equal keys keep the designer's order.
template <class Key> Parts SortedBy(const Parts& parts, Key key) {
    std::vector<std::pair<float, std::size_t>> keyed;
    keyed.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        keyed.emplace_back(key(*parts[i].Get()), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Parts sorted;
    sorted.reserve(parts.size());
    for (const auto& entry : keyed)
        sorted.push_back(parts[entry.second]);
    return sorted;
}

} // namespace

void KingdomVisualGroup::Prepare(int seed) {
    // A part that is already gone has no position and can never be shown.
    Parts parts;
    parts.reserve(_objects.size());
    for (const engine::Handle<engine::SceneObject>& part : _objects)
        if (part)
            parts.push_back(part);

    switch (_showType) {
    case ShowType::Height:
        _sortedObjects =
            SortedBy(parts, [](engine::SceneObject& o) { return o.GetTransform().Position().y; });
        break;
    case ShowType::Distance: {
        const engine::Vec3 centre = GetTransform().Position();
        _sortedObjects = SortedBy(parts, [centre](engine::SceneObject& o) {
            return engine::Vec3::Distance(o.GetTransform().Position(), centre);
        });
        break;
    }
    case ShowType::Random:
        _sortedObjects = ListExtentions::Shuffle(parts, seed);
        break;
    }
}

void KingdomVisualGroup::Show(float percent) {
    // Keeps int(n * percent) defined for any input; every value from 1 up shows all anyway.
    if (!(percent > 0))
        percent = 0;
    percent = std::min(percent, 1.0f);
    const std::size_t n = _sortedObjects.size();
    const auto k = static_cast<std::size_t>(static_cast<float>(n) * percent);
    for (std::size_t i = 0; i < n; ++i) {
        engine::SceneObject* part = _sortedObjects[i].Get();
        if (!part)
            continue;
        const bool shown = k > 0 && i <= k;
        const bool switchedOn = shown && !part->ActiveSelf();
        part->SetActive(shown);
        if (switchedOn)
            OnPartShown.Raise(*this, *part);
    }
}

} // namespace game
