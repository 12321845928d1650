#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// How a scene is lit and where its ground lies for shadows. One per scene; without one the
// renderer uses these defaults.
class RenderSettings : public Component {
public:
    Color skyTop{0.46f, 0.7f, 0.95f};
    Color skyHorizon{0.82f, 0.91f, 0.98f};
    // The direction the light travels (from the sun towards the ground).
    Vec3 lightDirection{-0.35f, -0.85f, 0.4f};
    Color lightColor{0.62f, 0.6f, 0.55f};
    // Ambient light from above and from below (a soft sky and ground bounce). With the light,
    // a face turned up shows about its material's own colour.
    Color ambientSky{0.5f, 0.52f, 0.56f};
    Color ambientGround{0.3f, 0.28f, 0.27f};
    // World height of the ground that shadows fall on.
    float groundHeight = 0;
    // Soft patches on the ground (faces turned up at groundHeight), lighter and darker than
    // its material, about groundPatchSize world units across, fixed in the world; a strength
    // of 0 leaves the ground one colour.
    Color groundPatchLight{0.58f, 0.71f, 0.41f};
    Color groundPatchDark{0.44f, 0.61f, 0.38f};
    float groundPatchSize = 3.5f;
    float groundPatchStrength = 0;
    // The sky's gradient runs from skyHorizon at the horizon up to skyTop this many degrees
    // above it, so the far, faded ground meets a sky of its own colour on any screen shape.
    float skyGradientDegrees = 12.0f;
    // Distance from the camera over which the world fades into the horizon colour.
    float fogStart = 30;
    float fogEnd = 300;
};

} // namespace engine
