#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {

// A soft round shadow under its object: the look of something standing or lying on the ground
// without a shadow pass. It fades out as the object rises. It lies on the scene's ground, or on
// a surface set for it (the top of what the object stands on, a plank it rides), in that
// surface's plane.
class BlobShadow : public Component {
public:
    float radius = 0.5f;    // world units at the object's scale 1
    float strength = 0.45f; // darkness at the centre, 0..1
    // Height above the ground at which the shadow has faded out completely.
    float fadeHeight = 4.0f;

    // Lays the shadow on the plane through `point` facing `normal`, until told otherwise.
    void LieOn(Vec3 point, Vec3 normal) {
        onSurface_ = true;
        surfacePoint_ = point;
        surfaceNormal_ = normal;
    }
    void LieOnGround() { onSurface_ = false; }
    bool IfOnSurface() const { return onSurface_; }
    Vec3 SurfacePoint() const { return surfacePoint_; }
    Vec3 SurfaceNormal() const { return surfaceNormal_; }

private:
    bool onSurface_ = false;
    Vec3 surfacePoint_{};
    Vec3 surfaceNormal_{0, 1, 0};
};

} // namespace engine
