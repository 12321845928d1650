#pragma once

#include "engine/core/Component.h"

namespace engine {

// One transparency for a whole interface subtree: drawing multiplies it in, and a group that
// is not interactable takes no pointer input.
class GroupTransparency : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
};

} // namespace engine
