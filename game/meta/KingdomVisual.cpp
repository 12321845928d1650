/*
 * Reveals the kingdom's groups in step with the score. On creation the saved seeds are loaded,
 * topped up to one per group and handed to the groups, which build their reveal order from them.
 * From first activation on, each added score recomputes the percent from the saved total, stores
 * it and shows every group at that percent. The orders must be prepared before the first show,
 * which is why seeding happens in OnCreated.
 */
#include "game/meta/KingdomVisual.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace game {

namespace {

using SaveClass = KingdomVisual::SaveClass;

// The parser reads non-negative integers as unsigned ones.
bool FitsInt(const nlohmann::json& value) {
    // Compared in 64 bits, so 3000000000 is refused here instead of being changed by the cast to
    // int in ParseRecord.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (!value.is_number_integer())
        return false;
    const std::int64_t n = value.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// The record in `text`, or none with the reason it is not one.
std::optional<SaveClass> ParseRecord(const std::string& text, std::string& reason) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reason = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    const auto seeds = json.find("Seeds");
    if (seeds == json.end() || !seeds->is_array()) {
        reason = "no \"Seeds\" array";
        return std::nullopt;
    }
    SaveClass record;
    record.Seeds.reserve(seeds->size());
    for (const nlohmann::json& seed : *seeds) {
        // One bad seed rejects the whole record. Seeds belong to groups by index, so skipping one
        // would give every later group its neighbour's seed.
        if (!FitsInt(seed)) {
            reason = "a seed that is not a 32-bit integer";
            return std::nullopt;
        }
        record.Seeds.push_back(static_cast<int>(seed.get<std::int64_t>()));
    }
    return record;
}

} // namespace

void KingdomVisual::SaveClass::Load(SaveClass& result) {
    engine::KeyValueStore& store = engine::KeyValueStore::Global();
    // Cleared first, so each early return below leaves an empty record and not the caller's old
    // data.
    result = SaveClass{};
    // A key of another type reads as the default, whichever default is asked for.
    if (store.HasKey(_saveId) && store.GetString(_saveId, "a") != store.GetString(_saveId, "b")) {
        engine::Log::Warning("Saved value \"" + std::string(_saveId) +
                             "\" is damaged (not text); the kingdom's seeds start afresh");
        return;
    }
    const std::string text = store.GetString(_saveId, "");
    // No saved value yet is the normal first run, so it passes without a warning.
    if (text.empty())
        return;
    std::string reason;
    if (std::optional<SaveClass> record = ParseRecord(text, reason)) {
        result = std::move(*record);
        return;
    }
    engine::Log::Warning("Saved value \"" + std::string(_saveId) + "\" is damaged (" + reason +
                         "); the kingdom's seeds start afresh");
}

void KingdomVisual::SaveClass::Save(const SaveClass& data) {
    const nlohmann::json json = {{"Seeds", data.Seeds}};
    engine::KeyValueStore::Global().SetString(_saveId, json.dump());
}

void KingdomVisual::OnCreated() {
    SaveClass save;
    SaveClass::Load(save);
    // Seeds are only ever appended: a group keeps its order for good, a new group gets one.
    if (save.Seeds.size() < _visualGroups.size()) {
        // With 3 saved seeds and 5 groups, indexes 3 and 4 are added and 0 to 2 stay as they were.
        // With more seeds than groups the surplus is kept.
        while (save.Seeds.size() < _visualGroups.size())
            save.Seeds.push_back(static_cast<int>(engine::Random::Value() * 10000.0f));
        SaveClass::Save(save);
    }
    // The record now holds at least one seed per group, so Seeds[i] is in range even where a
    // group's handle is empty.
    for (std::size_t i = 0; i < _visualGroups.size(); ++i)
        if (KingdomVisualGroup* group = _visualGroups[i].Get())
            group->Prepare(save.Seeds[i]);
}

void KingdomVisual::OnFirstActive() {
    EventsManager::OnScoreAdded.Subscribe(this, &KingdomVisual::OnScoreAdded);
    subscribed_ = true;
    UpdateVisual();
}

void KingdomVisual::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnScoreAdded.Unsubscribe(this, &KingdomVisual::OnScoreAdded);
    subscribed_ = false;
}

// The added amount is ignored because the total is read from GameSave, so the save must hold the
// new score before the event is raised.
void KingdomVisual::OnScoreAdded(int) {
    UpdateVisual();
}

void KingdomVisual::UpdateVisual() {
    const float percent = ScoreToPercent(GameSave::Score());
    GameSave::SetBuildingPercent(percent);
    for (const engine::Handle<KingdomVisualGroup>& group : _visualGroups)
        if (KingdomVisualGroup* g = group.Get())
            g->Show(percent);
}

float KingdomVisual::ScoreToPercent(int score) {
    // Divided as floats, since an integer division would give 0 for every score from 0 to 999. A
    // score of 250 gives 0.25, 1500 gives 1 and -50 gives 0.
    return std::clamp(static_cast<float>(score) / static_cast<float>(_scoreToBuild), 0.0f, 1.0f);
}

} // namespace game
