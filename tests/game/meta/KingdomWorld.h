/*
 * Builds kingdom groups in a test world and turns what they show into lists of names that a test
 * can compare. MakeParts or MakeStack creates the scene objects, MakeGroup hands them to a group
 * along with its show type, and MakeVisual gathers the groups in one kingdom object. Names, Shown
 * and StoredRecord then read the outcome back from the objects and from the global key-value
 * store.
 */
#pragma once

// A game world with helpers to lay out kingdom groups and read what they show.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "game/meta/KingdomVisual.h"
#include "game/meta/KingdomVisualGroup.h"
#include "tests/support/GameWorld.h"

#include <string>
#include <vector>

namespace game::testing {

using Parts = std::vector<engine::Handle<engine::SceneObject>>;
using ShowType = KingdomVisualGroup::ShowType;

inline std::string StoredRecord() {
    return engine::KeyValueStore::Global().GetString(KingdomVisual::SaveClass::_saveId, "");
}

// A handle whose object is gone still takes a place in the result, so positions match those in
// `parts`.
inline std::vector<std::string> Names(const Parts& parts) {
    std::vector<std::string> names;
    for (const auto& part : parts)
        names.push_back(part ? part->Name() : "<gone>");
    return names;
}

// The active parts, in the given order.
inline std::vector<std::string> Shown(const Parts& parts) {
    std::vector<std::string> names;
    for (const auto& part : parts)
        if (part && part->ActiveSelf())
            names.push_back(part->Name());
    return names;
}

class KingdomWorld : public engine::testing::GameWorld {
public:
    // Root objects named prefix0, prefix1, ... at `positions`.
    Parts MakeParts(const std::string& prefix, const std::vector<engine::Vec3>& positions) {
        Parts parts;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            engine::SceneObject* part = scene().CreateObject(prefix + std::to_string(i));
            part->GetTransform().SetPosition(positions[i]);
            parts.emplace_back(part);
        }
        return parts;
    }
    // `count` parts one above the other, the first one highest.
    Parts MakeStack(const std::string& prefix, int count) {
        std::vector<engine::Vec3> positions;
        // A count of 3 gives the heights 3, 2 and 1, so the last part stands at 1, not at 0.
        for (int i = 0; i < count; ++i)
            positions.push_back({0, static_cast<float>(count - i), 0});
        return MakeParts(prefix, positions);
    }

    // `parts` is taken by value so that the callback can move it into the group while the caller's
    // own list stays intact for Names and Shown.
    KingdomVisualGroup* MakeGroup(ShowType type, Parts parts, engine::Vec3 at = {}) {
        KingdomVisualGroup* group = Make<KingdomVisualGroup>("Group", [&](KingdomVisualGroup& g) {
            g._showType = type;
            g._objects = std::move(parts);
        });
        group->GetTransform().SetPosition(at);
        return group;
    }

    KingdomVisual* MakeVisual(const std::vector<KingdomVisualGroup*>& groups) {
        return Make<KingdomVisual>("Kingdom", [&](KingdomVisual& v) {
            for (KingdomVisualGroup* g : groups)
                v._visualGroups.emplace_back(g);
        });
    }
};

} // namespace game::testing
