#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// One transparency for a whole interface subtree: drawing multiplies it in, and a group that
// is not interactable takes no pointer input. A group that does not block the pointer lets it
// through to whatever lies beneath, as if its subtree were not there. Only enabled groups on
// active objects count.
class GroupTransparency : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;

    // The product of the alphas of the groups on `object` and its ancestors.
    static float AlphaInHierarchy(const SceneObject& object);
    // False when a group on `object` or an ancestor is not interactable.
    static bool InteractableInHierarchy(const SceneObject& object);
    // False when a group on `object` itself does not block the pointer.
    static bool BlocksPointerAt(const SceneObject& object);
};

} // namespace engine
