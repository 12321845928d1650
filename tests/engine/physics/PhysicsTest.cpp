/*
 * Casts rays along the z axis at small sets of colliders and checks which one is reported. Ball
 * places a sphere in a scene, and Cast reduces a raycast to the collider hit or null, so a test
 * can disable, move between layers or destroy objects and simply cast again. Layer names are
 * static and are reset around each test, while the Runtime member gives each test its own scene.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Layers::Reset();
        Layers::SetName(8, "Pins");
        Layers::SetName(9, "Ground");
    }
    void TearDown() override { Layers::Reset(); }

    // A unit ball on the z axis at `z`.
    SphereCollider* Ball(float z, int layer = 0, Scene* scene = nullptr) {
        Scene& s = scene ? *scene : runtime.GetScene();
        // The z value goes into the name only to tell objects apart; two balls at the same z share
        // a name.
        SceneObject* object = s.CreateObject("ball " + std::to_string(z));
        object->SetLayer(layer);
        object->GetTransform().SetPosition({0, 0, z});
        return object->AddComponent<SphereCollider>();
    }

    // What a ray from the origin along +z hits first, or none.
    Collider* Cast(float maxDistance = 1000.0f, std::uint32_t mask = Layers::kAll) {
        RaycastHit hit;
        // Null stands for a miss, so callers can compare against an expected collider or nullptr
        // alike.
        if (!Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, maxDistance, mask))
            return nullptr;
        return hit.collider;
    }

    Runtime runtime;
};

TEST_F(PhysicsTest, NearestOfSeveralWhateverTheirOrder) {
    SphereCollider* far = Ball(8);
    SphereCollider* near = Ball(2);
    SphereCollider* middle = Ball(5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, near);
    // The ball is centred at z = 2 with radius 0.5, so its front is at 2 - 0.5 = 1.5 and the
    // normal there points back at the ray's origin.
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_FLOAT_EQ(hit.point.z, 1.5f);
    EXPECT_FLOAT_EQ(hit.normal.z, -1.0f);

    near->SetEnabled(false);
    EXPECT_EQ(Cast(), middle);
    middle->Owner().SetActive(false);
    EXPECT_EQ(Cast(), far);
    // The far ball's front is at 8 - 0.5 = 7.5. A limit of 7.4 falls short, and a limit of exactly
    // 7.5 still counts as a hit.
    EXPECT_EQ(Cast(7.4f), nullptr) << "beyond max distance";
    EXPECT_EQ(Cast(7.5f), far);
}

TEST_F(PhysicsTest, EquallyNearCollidersGoToTheOneEnabledFirst) {
    SphereCollider* first = Ball(3);
    SphereCollider* second = Ball(3);
    EXPECT_EQ(Cast(), first);
    // Switching off and on again moves a collider behind the others in the enabling order, so the
    // tie now goes to the second ball.
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(Cast(), second);
}

TEST_F(PhysicsTest, MaskSelectsLayersByTheObjects) {
    SphereCollider* plain = Ball(2);
    SphereCollider* pin = Ball(4, Layers::NameToLayer("Pins"));
    SphereCollider* ground = Ball(6, Layers::NameToLayer("Ground"));
    struct Case {
        std::uint32_t mask;
        Collider* expected;
    };
    // The balls stand at 2, 4 and 6 on layers 0, 8 and 9. With both named layers in the mask the
    // pin at 4 wins over the ground at 6, whatever the order of the names.
    const Case cases[] = {
        {Layers::kAll, plain},
        {Layers::GetMask({"Pins"}), pin},
        {Layers::GetMask({"Ground"}), ground},
        {Layers::GetMask({"Ground", "Pins"}), pin},
        {Layers::GetMask({"Default"}), plain},
        {0u, nullptr},
        {Layers::GetMask({"Unknown"}), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cast(1000, c.mask), c.expected) << "mask " << c.mask;

    // The layer is read at the cast, from the object.
    pin->Owner().SetLayer(Layers::NameToLayer("Ground"));
    EXPECT_EQ(Cast(1000, Layers::GetMask({"Pins"})), nullptr);
    EXPECT_EQ(Cast(1000, Layers::GetMask({"Ground"})), pin);
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsOfTheCurrentSceneAreHit) {
    Scene& scene = runtime.GetScene();
    // Farther away than all the others, so it is hit only if every nearer ball is passed over.
    SphereCollider* fallback = Ball(9);

    SphereCollider* disabled = Ball(1);
    disabled->SetEnabled(false);
    SceneObject* parent = scene.CreateObject("inactive parent");
    SphereCollider* underInactive = Ball(2);
    underInactive->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    SphereCollider* destroyed = Ball(3);
    scene.DestroyImmediate(destroyed);
    SphereCollider* deferred = Ball(4);
    // This destruction is deferred, so the frame below has to run before the cast.
    scene.Destroy(&deferred->Owner());
    runtime.Step();
    EXPECT_EQ(Cast(), fallback);

    // Back in play when re-enabled or re-activated.
    parent->SetActive(true);
    EXPECT_EQ(Cast(), underInactive);
    disabled->SetEnabled(true);
    EXPECT_EQ(Cast(), disabled);

    // Colliders of a scene that is not current are not seen, and this scene's are not seen
    // from there.
    Clock clock;
    {
        Scene other(clock);
        // Its front touches the ray's origin, nearer than the ball at 1, so the cast after
        // switching back would find it if scenes were mixed up.
        SphereCollider* elsewhere = Ball(0.5f, 0, &other);
        Scene::SetCurrent(&other);
        EXPECT_EQ(Cast(), elsewhere);
        // The first scene has to be current again before the other one goes out of scope.
        Scene::SetCurrent(&scene);
        EXPECT_EQ(Cast(), disabled);
    }
    // The other scene and its collider are gone by now, and the cast must not depend on them.
    EXPECT_EQ(Cast(), disabled);
}

TEST_F(PhysicsTest, MissesLeaveTheHitAlone) {
    Ball(5);
    RaycastHit hit;
    // A marker value that a miss must not overwrite; it is checked after all three misses.
    hit.distance = -1;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit)) << "a ray with no direction";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, -1.0f));
    EXPECT_EQ(hit.distance, -1);
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, ShapesMixAndStartingInsideWins) {
    SceneObject* boxObject = runtime.GetScene().CreateObject("box");
    boxObject->GetTransform().SetPosition({0, 0, 3});
    BoxCollider* box = boxObject->AddComponent<BoxCollider>();
    SceneObject* pinObject = runtime.GetScene().CreateObject("pin");
    pinObject->GetTransform().SetPosition({0, 0, 6});
    CylinderCollider* pin = pinObject->AddComponent<CylinderCollider>();
    SphereCollider* around = Ball(0);
    // The ray starts at this ball's centre, so it beats the box and the pin although they lie
    // ahead.
    around->radius = 0.2f;

    EXPECT_EQ(Cast(), around);
    around->SetEnabled(false);
    EXPECT_EQ(Cast(), box);
    box->SetEnabled(false);
    EXPECT_EQ(Cast(), pin);
}

} // namespace
} // namespace engine
