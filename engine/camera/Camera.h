#pragma once

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A perspective view from its object along the object's forward axis (+Z), up along the
// object's up axis. The aspect ratio follows the screen (engine::Screen). Screen points are
// pixels with the origin at the bottom-left, y up; their z is a distance in world units in
// front of the camera, measured along the view direction.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // On a screen narrower than this aspect (width / height), the vertical field widens so the
    // view keeps the width it has at this aspect: a tall phone sees more above and below, not
    // less at the sides. 0: the vertical field stays fieldOfView on any screen.
    float minAspect = 0.0f;
    // Where the view's axis lands on the screen, in half-screens from the centre (x right, y
    // up): an off-centre view of the same field, as if the picture were slid by this much. A
    // view framed for part of the screen keeps its centre there.
    Vec2 lensShift{};
    // A passing offset of the viewpoint in the camera's own axes (x right, y up, z forward),
    // world units: a shake seen without moving the object, so whatever moves the object (or
    // reads where it stands) is untouched by it. Every view of the camera uses it: drawing,
    // rays and screen points alike, so a press lands where the picture shows it.
    Vec3 nudge{};

    // Of the enabled cameras on active objects of the current scene (Scene::Current()), the
    // one that became so first: the scene's main camera. None when there is none.
    static Camera* Main();

    // Where the camera views from: its object's position moved by `nudge`.
    Vec3 ViewPosition() const;

    float Aspect() const;
    // The vertical field of view on the current screen, degrees (see minAspect).
    float VerticalFieldOfView() const;
    // World to camera space; the camera looks along +Z there, as Mat4::LookAt and
    // Mat4::Perspective expect. The object's scale does not enter.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const; // camera space to clip space, depth in [-1, 1]

    // The ray from the camera's position (not the near plane) through the screen point
    // (z ignored).
    Ray ScreenPointToRay(Vec3 screen) const;
    // The world point under the screen point, `screen.z` units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Screen pixels of a world point, with z its distance in front of the camera (negative
    // behind it). A point level with the camera lands far off screen in its own direction.
    Vec3 WorldToScreenPoint(Vec3 world) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

} // namespace engine
