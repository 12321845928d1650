#pragma once

#include "engine/core/Component.h"

namespace engine {

// A soft round shadow on the ground under its object: the look of something standing or
// lying on the ground without a shadow pass. It fades out as the object rises.
class BlobShadow : public Component {
public:
    float radius = 0.5f;    // world units at the object's scale 1
    float strength = 0.45f; // darkness at the centre, 0..1
    // Height above the ground at which the shadow has faded out completely.
    float fadeHeight = 4.0f;
};

} // namespace engine
