#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/KingdomVisualGroup.h"

#include <string_view>
#include <vector>

namespace game {

// Turns the saved score into the building percent, saves it and reveals the kingdom's
// groups accordingly. Each group keeps its reveal seed in the store for good, so a shuffled
// group grows the same way in every run. One per kingdom.
class KingdomVisual : public engine::Component {
public:
    // The saved record: one reveal seed per group, by group index.
    struct SaveClass {
        std::vector<int> Seeds;

        static constexpr std::string_view _saveId = "kingdom_visual";

        // The stored record, or an empty one when there is none. A damaged value is reported
        // to the log and read as empty.
        static void Load(SaveClass& result);
        // Stores the record as compact JSON text, {"Seeds":[...]}.
        static void Save(const SaveClass& data);
    };

    // Designer values: the groups in a fixed order; group i uses seed i.
    std::vector<engine::Handle<KingdomVisualGroup>> _visualGroups;

    // The score at which the kingdom is complete.
    static constexpr int _scoreToBuild = 1000;

    void OnScoreAdded(int score);
    // Saves the percent of the saved score (announced on every call) and shows the groups.
    void UpdateVisual();
    // score / _scoreToBuild, clamped to 0..1.
    static float ScoreToPercent(int score);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};

} // namespace game
