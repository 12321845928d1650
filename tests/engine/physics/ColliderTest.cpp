/*
 * Casts single rays at sphere, box and cylinder colliders and checks distance, normal, point and
 * collider of the hit. The tests are tables of cases; Run builds an object for a case, poses it,
 * adds the collider, calls its Raycast directly and destroys the object again. Expected values
 * assume the default shapes, 1 unit across and 1 high, unless a case scales the object or a
 * callback sets the size. Distances are in world units, even under scaling.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sine and cosine of 45 degrees, used for diagonal directions and normals.
const float kS = std::sqrt(0.5f);

// One ray against one posed shape. Distance and normal are read only when hits is true, so misses
// leave them at their defaults or fill them just to reach later fields.
struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hits;
    float distance = 0;
    Vec3 normal{};
    float maxDistance = 100.0f;
    // The object's pose and the shape's centre.
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    Vec3 center{};
};

class ColliderTest : public ::testing::Test {
protected:
    // Runs each case on a fresh object carrying a T set up by `shape`.
    template <class T> void Run(std::span<const Case> cases, std::function<void(T&)> shape = {}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SceneObject* object = runtime.GetScene().CreateObject(c.name);
            object->GetTransform().SetPositionAndRotation(c.position, c.rotation);
            object->GetTransform().SetLocalScale(c.scale);
            T* collider = object->AddComponent<T>();
            collider->center = c.center;
            // The callback runs after the centre is set and before the ray is cast, so it can
            // override anything on the collider.
            if (shape)
                shape(*collider);

            // Ray normalises the direction, so the tables may give it at any non-zero length.
            Ray ray(c.origin, c.direction);
            RaycastHit hit;
            // An impossible distance serves as a marker: if it is still there after a miss,
            // Raycast did not write to it.
            hit.distance = -1;
            // A wrong hit or miss ends Run at once, so the remaining cases of that table are
            // skipped.
            ASSERT_EQ(collider->Raycast(ray, c.maxDistance, hit), c.hits);
            if (c.hits) {
                EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
                ExpectNear(hit.normal, c.normal);
                ExpectNear(hit.point, ray.GetPoint(c.distance));
                EXPECT_EQ(hit.collider, collider);
            } else {
                EXPECT_EQ(hit.distance, -1) << "a miss must leave the hit alone";
            }
            runtime.GetScene().DestroyImmediate(object);
        }
    }

    Runtime runtime;
};

TEST_F(ColliderTest, Sphere) {
    // The default radius is 0.5. The off-centre graze at y = 0.3 meets the surface at x = -0.4,
    // hence distance 4.6 and normal (-0.8, 0.6, 0). A ray starting inside hits at distance 0 with
    // a normal against its direction. Scale (1, 3, 0.5) keeps the sphere round with its largest
    // factor, giving radius 1.5. In the last case the yaw carries the local centre (0, 0, 1) to
    // (1, 0, 0).
    const Case cases[] = {
        {"front", {0, 0, -5}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"beside", {0.6f, 0, -5}, {0, 0, 1}, false},
        {"graze off centre", {-5, 0.3f, 0}, {1, 0, 0}, true, 4.6f, {-0.8f, 0.6f, 0}},
        {"behind the ray", {0, 0, 5}, {0, 0, 1}, false},
        {"short of max distance", {0, 0, -5}, {0, 0, 1}, false, 0, {}, 4.4f},
        {"exactly at max distance", {0, 0, -5}, {0, 0, 1}, true, 4.5f, {0, 0, -1}, 4.5f},
        {"inside", {0.1f, 0.2f, 0}, {1, 0, 0}, true, 0, {-1, 0, 0}},
        {"largest scale axis",
         {1.4f, 0, -5},
         {0, 0, 1},
         true,
         5 - std::sqrt(2.25f - 1.96f),
         Vec3{1.4f, 0, -std::sqrt(2.25f - 1.96f)} / 1.5f,
         100,
         {},
         {},
         {1, 3, 0.5f}},
        {"centre placed by rotation",
         {1, 0, -5},
         {0, 0, 1},
         true,
         4.5f,
         {0, 0, -1},
         100,
         {},
         Quat::AngleAxis(90, Vec3::Up()),
         {1, 1, 1},
         {0, 0, 1}},
    };
    Run<SphereCollider>(cases);
}

TEST_F(ColliderTest, Box) {
    // Scale (2, 1, 4) gives half extents 1, 0.5 and 2, so a ray from z = -10 hits after 8. Turned
    // 45 degrees, the box has an edge at z = -0.707, and at x = 0.2 its face lies at z = -0.507,
    // hence 4.493. The diagonal ray crosses z = -0.5 after 4.3 along each axis but x = -0.5 only
    // after 4.5; the later crossing is the entry, so the normal is -x and the distance 4.5 *
    // sqrt(2).
    const Case cases[] = {
        {"front", {0, 0, -5}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"from above", {0.2f, 5, 0.3f}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        {"beside", {0.6f, 0, -5}, {0, 0, 1}, false},
        {"parallel to a face, outside", {0, 0.6f, -5}, {0, 0, 1}, false},
        {"behind the ray", {0, 0, 5}, {0, 0, 1}, false},
        {"short of max distance", {0, 0, -5}, {0, 0, 1}, false, 0, {}, 4.4f},
        {"inside", {0.4f, -0.4f, 0.1f}, {0, 1, 0}, true, 0, {0, -1, 0}},
        {"turned 45 degrees",
         {0.2f, 0, -5},
         {0, 0, 1},
         true,
         5 - (2 * kS * 0.5f - 0.2f),
         {kS, 0, -kS},
         100,
         {},
         Quat::AngleAxis(45, Vec3::Up())},
        {"scaled along z", {0, 0, -10}, {0, 0, 1}, true, 8, {0, 0, -1}, 100, {}, {}, {2, 1, 4}},
        {"scaled along x", {0.9f, 0, -10}, {0, 0, 1}, true, 8, {0, 0, -1}, 100, {}, {}, {2, 1, 4}},
        {"scaled side", {-10, 0, 1.5f}, {1, 0, 0}, true, 9, {-1, 0, 0}, 100, {}, {}, {2, 1, 4}},
        {"long axis turned to x",
         {-10, 0, 0},
         {1, 0, 0},
         true,
         8,
         {-1, 0, 0},
         100,
         {},
         Quat::AngleAxis(90, Vec3::Up()),
         {1, 1, 4}},
        {"long axis turned, hit across",
         {1.5f, 0, -5},
         {0, 0, 1},
         true,
         4.5f,
         {0, 0, -1},
         100,
         {},
         Quat::AngleAxis(90, Vec3::Up()),
         {1, 1, 4}},
        {"moved with a centre",
         {3, 2.5f, -5},
         {0, 0, 1},
         true,
         4.5f,
         {0, 0, -1},
         100,
         {3, 0, 0},
         {},
         {1, 1, 1},
         {0, 2.5f, 0}},
        {"diagonal ray", {-5, 0, -4.8f}, Vec3{1, 0, 1}, true, 4.5f * std::sqrt(2.0f), {-1, 0, 0}},
    };
    Run<BoxCollider>(cases);
}

TEST_F(ColliderTest, BoxSizeIsItsOwnScale) {
    // Size (3, 1, 0.5) has half extents 1.5, 0.5 and 0.25: the hit comes at 5 - 0.25 = 4.75, and x
    // = 1.4 and 1.6 lie on either side of the edge.
    const Case cases[] = {
        {"wide box", {1.4f, 0, -5}, {0, 0, 1}, true, 4.75f, {0, 0, -1}},
        {"past its width", {1.6f, 0, -5}, {0, 0, 1}, false},
    };
    Run<BoxCollider>(cases, [](BoxCollider& b) { b.size = {3, 1, 0.5f}; });
}

TEST_F(ColliderTest, Cylinder) {
    // A ray passing the corner of the bounding box but outside the circle misses.
    const Vec3 past = Vec3{0.4f, 0, 0.4f} - Vec3{kS, 0, -kS} * 5.0f;
    const Quat lying = Quat::AngleAxis(90, Vec3::Forward()); // axis along world x
    // Radius and half height are both 0.5 by default. The ray past the round edge comes no closer
    // to the axis than 0.4 * sqrt(2) = 0.566. Scaling multiplies the radius by the larger of x and
    // z and the height by y: (2, 3, 1) gives radius 1 and half height 1.5, so the side is hit
    // after 4 and the top after 3.5. With the centre raised by 0.5 the shape spans y from 0 to 1,
    // so 0.9 hits and -0.2 misses.
    const Case cases[] = {
        {"side", {0, 0, -5}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"side, just below the top", {0, 0.45f, -5}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"over the top", {0, 0.6f, -5}, {0, 0, 1}, false},
        {"top cap", {0.2f, 5, 0.1f}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        {"bottom cap", {-0.1f, -5, 0.3f}, {0, 1, 0}, true, 4.5f, {0, -1, 0}},
        {"past the round edge", past, {kS, 0, -kS}, false},
        {"beside the cap", {0.45f, 5, 0.45f}, {0, -1, 0}, false},
        {"short of max distance", {0, 0, -5}, {0, 0, 1}, false, 0, {}, 4.4f},
        {"behind the ray", {0, 0, 5}, {0, 0, 1}, false},
        {"inside", {0.1f, 0.3f, 0}, {0, 0, -1}, true, 0, {0, 0, 1}},
        {"lying, cap", {5, 0, 0}, {-1, 0, 0}, true, 4.5f, {1, 0, 0}, 100, {}, lying},
        {"lying, side", {0.3f, 5, 0}, {0, -1, 0}, true, 4.5f, {0, 1, 0}, 100, {}, lying},
        {"scaled: round with the larger radius",
         {0, 0, -5},
         {0, 0, 1},
         true,
         4,
         {0, 0, -1},
         100,
         {},
         {},
         {2, 3, 1}},
        {"scaled: taller", {0, 1.4f, -5}, {0, 0, 1}, true, 4, {0, 0, -1}, 100, {}, {}, {2, 3, 1}},
        {"scaled: round with the larger of x and z",
         {-5, 0, 0},
         {1, 0, 0},
         true,
         3.5f,
         {-1, 0, 0},
         100,
         {},
         {},
         {1, 1, 3}},
        {"scaled: top cap", {0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}, 100, {}, {}, {2, 3, 1}},
        {"standing on its base",
         {0, 0.9f, -5},
         {0, 0, 1},
         true,
         4.5f,
         {0, 0, -1},
         100,
         {},
         {},
         {1, 1, 1},
         {0, 0.5f, 0}},
        {"below its base",
         {0, -0.2f, -5},
         {0, 0, 1},
         false,
         0,
         {},
         100,
         {},
         {},
         {1, 1, 1},
         {0, 0.5f, 0}},
    };
    Run<CylinderCollider>(cases);
}

TEST_F(ColliderTest, CollapsedShapesAreNeverHit) {
    const Case flat[] = {
        {"zero scale", {0, 0, -5}, {0, 0, 1}, false, 0, {}, 100, {}, {}, {0, 0, 0}},
    };
    // The sphere is not run with this scale: it takes its radius from the largest factor, so (1,
    // 0, 1) would leave it at full size.
    const Case flattened[] = {
        {"one axis flat", {0, 0, -5}, {0, 0, 1}, false, 0, {}, 100, {}, {}, {1, 0, 1}},
    };
    // The scale stays at 1 here, and the callbacks below zero a dimension of the shape itself. The
    // rays aim straight at the centre, so a miss can only come from the collapsed size.
    const Case plain[] = {{"zero size", {0, 0, -5}, {0, 0, 1}, false}};
    Run<SphereCollider>(flat);
    Run<BoxCollider>(flat);
    Run<CylinderCollider>(flat);
    Run<BoxCollider>(flattened);
    Run<CylinderCollider>(flattened);
    Run<SphereCollider>(plain, [](SphereCollider& s) { s.radius = 0; });
    Run<BoxCollider>(plain, [](BoxCollider& b) { b.size = {1, 0, 1}; });
    Run<CylinderCollider>(plain, [](CylinderCollider& c) { c.height = 0; });
}

} // namespace
} // namespace engine
