/*
 * Fills scenes with meshes, particles, blob shadows and opacities, runs GatherWorld and checks the
 * lists it writes: solid instances and faded instances, both indexed by shape, and a sprite batch
 * for the shadows. The fixture supplies a scene with one camera and gathers into a new DrawList
 * each time, so a test can change a component and gather again to see the effect. The lists hold
 * copies of the pose and colour as flat arrays, which is why the tests read matrix cells and
 * colour channels by number.
 */
#include "engine/draw/WorldGather.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/DrawList.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Opacity.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// gtest makes a new fixture for each test, so each starts from a runtime whose scene holds just
// the camera made in the constructor.
class WorldGatherTest : public ::testing::Test {
protected:
    WorldGatherTest() {
        SceneObject* eye = scene().CreateObject("Camera");
        eye->GetTransform().SetLocalPosition({0, 5, -10});
        camera = eye->AddComponent<Camera>();
    }
    Scene& scene() { return runtime.GetScene(); }
    // Without a parent the object stands at the top of the scene. No material is set, so a test
    // that cares about colour adds one.
    MeshRenderer* Mesh(const char* name, PrimitiveShape shape, Transform* parent = nullptr) {
        auto* mesh = scene().CreateObject(name, parent)->AddComponent<MeshRenderer>();
        mesh->shape = shape;
        return mesh;
    }
    DrawList Gather() {
        DrawList list;
        GatherWorld(scene(), camera, nullptr, list);
        return list;
    }

    Runtime runtime;
    Camera* camera = nullptr;
};

// Covers the ways a mesh can be left out: an inactive object, a disabled renderer and a canvas
// above it. A disabled canvas keeps its meshes out too, which is why the cylinder count is 0 and
// not 1.
TEST_F(WorldGatherTest, OneInstancePerVisibleMeshBatchedByShape) {
    Mesh("Box", PrimitiveShape::Cube)->SetMaterial(Material::Make("Red", {1, 0, 0}));
    Mesh("Box2", PrimitiveShape::Cube);
    Mesh("Ball", PrimitiveShape::Sphere);
    Mesh("Hidden", PrimitiveShape::Sphere)->Owner().SetActive(false);
    Mesh("Off", PrimitiveShape::Cone)->SetEnabled(false);
    SceneObject* ui = scene().CreateObject("Canvas");
    ui->AddComponent<Canvas>();
    Mesh("InCanvas", PrimitiveShape::Cylinder, &ui->GetTransform());
    SceneObject* off = scene().CreateObject("SwitchedOffCanvas");
    off->AddComponent<Canvas>()->SetEnabled(false);
    Mesh("InOffCanvas", PrimitiveShape::Cylinder, &off->GetTransform());

    const DrawList list = Gather();
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Cube)].size(), 2u);
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Sphere)].size(), 1u);
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Cone)].size(), 0u);
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Cylinder)].size(), 0u);
    // Index 0 is the cube's list. Its instances keep the order in which the objects were made, so
    // the red box comes first and the one without a material second.
    EXPECT_FLOAT_EQ(list.meshes[0][0].color[0], 1);
    EXPECT_FLOAT_EQ(list.meshes[0][0].color[1], 0);
    EXPECT_FLOAT_EQ(list.meshes[0][1].color[1], 1); // no material: white
}

TEST_F(WorldGatherTest, InstanceMatrixIsTheWorldPose) {
    SceneObject* parent = scene().CreateObject("Parent");
    parent->GetTransform().SetLocalPosition({1, 2, 3});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    MeshRenderer* child = Mesh("Child", PrimitiveShape::Cube, &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    child->GetTransform().SetLocalScale({0.5f, 1, 1});

    const DrawList list = Gather();
    const MeshInstance& instance = list.meshes[0].at(0);
    const Vec3 world = child->GetTransform().Position();
    // The matrix is stored by columns: cells 12 to 14 are the translation, and cells 0 and 5 the x
    // and y scale of an unrotated object. The child lands at x = 1 + 2 x 1 = 3, since the parent's
    // scale also stretches its offset.
    EXPECT_NEAR(instance.model[12], world.x, 1e-5f);
    EXPECT_NEAR(instance.model[13], world.y, 1e-5f);
    EXPECT_NEAR(instance.model[14], world.z, 1e-5f);
    EXPECT_NEAR(instance.model[0], 1.0f, 1e-5f); // 2 x 0.5
    EXPECT_NEAR(instance.model[5], 2.0f, 1e-5f);
}

TEST_F(WorldGatherTest, ParticlesDrawAsSmallCubesThatShrinkWithAge) {
    SceneObject* o = scene().CreateObject("Sparks");
    auto* emitter = o->AddComponent<ParticleEmitter>();
    emitter->maxParticles = 8;
    emitter->lifetime = 1;
    emitter->size = 0.2f;
    // Three stay below the limit of eight, so none is dropped.
    emitter->Emit(3);
    DrawList list = Gather();
    ASSERT_EQ(list.meshes[0].size(), 3u);
    EXPECT_NEAR(list.meshes[0][0].model[0], 0.2f, 1e-5f);
    // The lifetime is one second, so at half of it the three still exist and only their size has
    // changed.
    runtime.Step(30); // half a second
    list = Gather();
    ASSERT_EQ(list.meshes[0].size(), 3u);
    EXPECT_LT(list.meshes[0][0].model[0], 0.2f);
}

TEST_F(WorldGatherTest, ShadowsLieOnTheGroundAndFadeWithHeight) {
    // The ground's height comes from the scene's RenderSettings, and the pin starts exactly on it.
    scene().CreateObject("Look")->AddComponent<RenderSettings>()->groundHeight = 0.5f;
    SceneObject* o = scene().CreateObject("Pin");
    o->GetTransform().SetLocalPosition({2, 0.5f, 3});
    auto* shadow = o->AddComponent<BlobShadow>();
    shadow->radius = 1;
    shadow->strength = 0.5f;
    shadow->fadeHeight = 4;

    DrawList list = Gather();
    ASSERT_EQ(list.shadows.QuadCount(), 1);
    const auto& v = list.shadows.Vertices();
    // Vertices 0 and 2 are opposite corners, so their midpoint is the quad's centre. The wider
    // tolerance on y leaves room for a shadow drawn slightly off the ground.
    const Vec3 centre = (v[0].position + v[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, 2, 1e-5f);
    EXPECT_NEAR(centre.z, 3, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 0.05f);
    const std::uint32_t grounded = v[0].color >> 24;

    // Two units above the ground, half of fadeHeight: still drawn, but weaker.
    o->GetTransform().SetLocalPosition({2, 2.5f, 3});
    list = Gather();
    ASSERT_EQ(list.shadows.QuadCount(), 1);
    EXPECT_LT(list.shadows.Vertices()[0].color >> 24, grounded);

    // 9.5 units up is past the fade height of 4, so no quad is made at all, not even one with zero
    // alpha.
    o->GetTransform().SetLocalPosition({2, 10, 3});
    EXPECT_EQ(Gather().shadows.QuadCount(), 0);
}

// An opacity fades its whole subtree, nested ones multiply, whatever the order of the object's
// components; the faded solids are kept apart for blending, and at 0 nothing of it is drawn.
TEST_F(WorldGatherTest, AnOpacityFadesItsSubtreeAndAtZeroDrawsNothing) {
    SceneObject* figure = scene().CreateObject("Figure");
    figure->AddComponent<BlobShadow>(); // before the opacity on purpose
    auto* opacity = figure->AddComponent<Opacity>();
    Mesh("Body", PrimitiveShape::Capsule, &figure->GetTransform())
        ->SetMaterial(Material::Make("Blue", {0, 0, 1, 1}));
    Mesh("Arm", PrimitiveShape::Cube, &figure->GetTransform())
        ->Owner()
        .AddComponent<Opacity>()
        ->alpha = 0.5f;
    Mesh("Ground", PrimitiveShape::Quad);

    DrawList list = Gather();
    // Body, Arm and Ground. The Arm is already at 0.5, so this count has to cover the faded lists
    // as well as the solid ones.
    EXPECT_EQ(list.MeshInstanceCount(), 3);
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Capsule)].size(), 1u);
    const std::uint32_t shadow = list.shadows.Vertices().at(0).color >> 24;

    opacity->alpha = 0.4f;
    list = Gather();
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Capsule)].size(), 0u);
    ASSERT_EQ(list.fadedMeshes[static_cast<int>(PrimitiveShape::Capsule)].size(), 1u);
    EXPECT_FLOAT_EQ(list.fadedMeshes[static_cast<int>(PrimitiveShape::Capsule)][0].color[3], 0.4f);
    ASSERT_EQ(list.fadedMeshes[static_cast<int>(PrimitiveShape::Cube)].size(), 1u);
    // The Arm's own 0.5 times the figure's 0.4.
    EXPECT_FLOAT_EQ(list.fadedMeshes[static_cast<int>(PrimitiveShape::Cube)][0].color[3], 0.2f);
    EXPECT_EQ(list.meshes[static_cast<int>(PrimitiveShape::Quad)].size(), 1u); // not under it
    EXPECT_LT(list.shadows.Vertices().at(0).color >> 24, shadow);

    opacity->alpha = 0;
    list = Gather();
    // Only the Ground is left; the Arm goes too, since 0 times its 0.5 is 0.
    EXPECT_EQ(list.MeshInstanceCount(), 1);
    EXPECT_EQ(list.shadows.QuadCount(), 0);

    // The alpha is still 0 here, so the three meshes come back because of the switch alone.
    opacity->SetEnabled(false); // switched off, it fades nothing
    EXPECT_EQ(Gather().MeshInstanceCount(), 3);
}

TEST_F(WorldGatherTest, NothingOfTheWorldWithoutACamera) {
    Mesh("Box", PrimitiveShape::Cube);
    DrawList list;
    // Called directly, because the fixture's Gather passes its camera. The scene still holds that
    // Camera component, so it is the null argument that counts.
    GatherWorld(scene(), nullptr, nullptr, list);
    EXPECT_FALSE(list.hasCamera);
    EXPECT_EQ(list.MeshInstanceCount(), 0);
}

} // namespace
} // namespace engine
