#pragma once

#include <vector>

namespace engine {
class Transform;
}

namespace game {

// Operations on the direct children of a scene node. Children are found by a subtree search
// of `element`, which sees inactive objects only with `inludeInactive`.
class TransformExtentions {
public:
    TransformExtentions() = delete;

    // Destroys every direct child at the end of the frame; they stay until then.
    static void DeleteChildrens(engine::Transform& element, bool inludeInactive);
    // The direct children, in hierarchy order.
    static std::vector<engine::Transform*> FindChildrens(engine::Transform& element,
                                                         bool inludeInactive);
    // Destroys every direct child at once, in hierarchy order.
    static void DeleteChildrensImmediate(engine::Transform& element, bool inludeInactive);
};

} // namespace game
