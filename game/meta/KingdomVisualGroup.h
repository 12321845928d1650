#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// One group of the kingdom's parts, revealed in an order of its own as the building percent
// grows.
class KingdomVisualGroup : public engine::Component {
public:
    enum class ShowType : std::int32_t {
        Height = 0,   // lowest first
        Distance = 1, // nearest to the group's own position first
        Random = 2,   // shuffled with the group's saved seed
    };

    // A part Show switched on (it was off), for what the player sees and hears; nothing in the
    // game's flow listens.
    static inline engine::Event<KingdomVisualGroup&, engine::SceneObject&> OnPartShown;

    // Designer values.
    ShowType _showType = ShowType::Height;
    std::vector<engine::Handle<engine::SceneObject>> _objects;

    // The reveal order, built by Prepare.
    std::vector<engine::Handle<engine::SceneObject>> _sortedObjects;
    const std::vector<engine::Handle<engine::SceneObject>>& SortedObjects() const {
        return _sortedObjects;
    }

    // Builds the reveal order from the parts' positions now; the seed counts only for Random.
    void Prepare(int seed);
    // With k = int(n * percent), shows the first k + 1 parts of the order, none while k is 0.
    void Show(float percent);
};

} // namespace game
