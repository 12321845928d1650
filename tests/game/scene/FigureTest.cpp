/*
 * Builds figures through a template in a small game world and reads them back by node path: their
 * shape and materials, their ragdoll bodies, their clips, and where the crown and face sit. Make
 * has to come first in a test, because it creates the figure, fills the fixture's `parts` and runs
 * one step. The tests then compare `parts` with what At finds in the hierarchy, and measure with
 * Local so that the figure's place and heading in the world drop out.
 */
#include "game/scene/Figure.h"

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game::scene {
namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

const char* const kStates[] = {"Idle", "Run", "Punch", "Happy", "HipHopDance"};
// The order matters: the body test collects the rigid bodies in this order and compares the list
// with what a search of the whole figure returns, so it has to follow the order of the hierarchy.
const char* const kBodyParts[] = {"Body/Torso", "Body/Head", "Body/ArmL",
                                  "Body/ArmR",  "Body/LegL", "Body/LegR"};

class FigureTest : public ::testing::Test {
protected:
    // A figure built the way a template builds one, standing at `position` turned by `turn`.
    engine::SceneObject& Make(float scale = 1, Vec3 position = {}, Quat turn = {}) {
        // The look shares the fixture's own material objects, so a test can tell by pointer which
        // of them a mesh was given.
        const FigureLook look{body, head, limbs, scale, face, true};
        engine::Template figure("Figure", [&](engine::SceneObject& root) {
            // A layer of its own for the root, set before the build, shows that BuildFigure moves
            // only the parts below to the ragdoll layer and leaves the root's alone.
            root.SetLayer(3);
            parts = BuildFigure(root, look);
        });
        engine::SceneObject* root = figure.Instantiate(position, turn);
        world.Step();
        return *root;
    }

    // Walks down one name at a time: "Body/Head/Mesh" finds Body, then Head under it, then Mesh
    // under that. After the last name the path is empty and the loop ends; an empty path gives the
    // root itself.
    static Transform& At(engine::SceneObject& root, std::string_view path) {
        Transform* node = &root.GetTransform();
        while (node && !path.empty()) {
            const std::size_t slash = path.find('/');
            node = node->Find(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }

    // Where `path` lies in the figure's own frame.
    static Vec3 Local(engine::SceneObject& root, std::string_view path) {
        return root.GetTransform().InverseTransformPoint(At(root, path).Position());
    }

    // Takes local rotations only, so two poses compare equal even if the body has been lifted or
    // moved between them.
    std::map<std::string, Quat> Pose(engine::SceneObject& root) {
        std::map<std::string, Quat> pose;
        for (const char* part : kBodyParts)
            pose[part] = At(root, part).LocalRotation();
        pose["Body"] = At(root, "Body").LocalRotation();
        return pose;
    }

    engine::testing::GameWorld world;
    std::shared_ptr<engine::Material> body = engine::Material::Make("Shirt", {1, 0, 0});
    std::shared_ptr<engine::Material> head = engine::Material::Make("Skin", {1, 0.8f, 0.6f});
    std::shared_ptr<engine::Material> limbs = engine::Material::Make("Sleeves", {0, 0, 1});
    std::shared_ptr<engine::Material> face = engine::Material::Make("Face", {0, 0, 0});
    // Describes the figure made last: each call of Make overwrites it, and its pointers lead into
    // that figure.
    FigureParts parts{};
};

TEST_F(FigureTest, BuildsTheNamedPartsInItsLookAtItsSizeOnTheRoot) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Away from the origin and turned a quarter, so a part placed in world space instead of
        // under the root would fail the measurements below.
        engine::SceneObject& root = Make(scale, {5, 0, -2}, Quat::Euler(0, 90, 0));
        EXPECT_EQ(root.GetTransform().Position(), (Vec3{5, 0, -2}));
        EXPECT_LT(Quat::Angle(root.GetTransform().Rotation(), Quat::Euler(0, 90, 0)), 0.01f);
        EXPECT_EQ(root.Layer(), 3);
        EXPECT_EQ(parts.head, &At(root, "Body/Head"));

        // The torso carries its mesh itself, while the head and limbs have theirs on a child node,
        // so turning a limb's node swings the mesh about the joint.
        const struct {
            const char* path;
            const std::shared_ptr<engine::Material>& material;
            engine::PrimitiveShape shape;
        } meshes[] = {
            {"Body/Torso", body, engine::PrimitiveShape::Capsule},
            {"Body/Head/Mesh", head, engine::PrimitiveShape::Sphere},
            {"Body/ArmL/Mesh", limbs, engine::PrimitiveShape::Capsule},
            {"Body/ArmR/Mesh", limbs, engine::PrimitiveShape::Capsule},
            {"Body/LegL/Mesh", limbs, engine::PrimitiveShape::Capsule},
            {"Body/LegR/Mesh", limbs, engine::PrimitiveShape::Capsule},
        };
        for (const auto& m : meshes) {
            auto* mesh = At(root, m.path).Owner().GetComponent<engine::MeshRenderer>();
            ASSERT_NE(mesh, nullptr) << m.path;
            EXPECT_EQ(mesh->GetMaterial(), m.material) << m.path;
            EXPECT_EQ(mesh->shape, m.shape) << m.path;
        }

        // Standing on the root, about 1.8 tall: the sphere's top and the capsules' ends.
        const Transform& headMesh = At(root, "Body/Head/Mesh");
        // The sphere is one unit across, so half its scale reaches from centre to top. At scale 1
        // a head 0.3 across centred at 1.65 ends at 1.8; at scale 2 the top has to be near 3.6.
        const float top = Local(root, "Body/Head/Mesh").y + headMesh.LossyScale().y * 0.5f;
        EXPECT_NEAR(top, 1.8f * scale, 0.05f * scale);
        // A capsule is two units tall, so its full Y scale, not half, reaches from centre to end.
        // Centre height minus that scale is the sole of the leg, which has to be at the root's
        // height.
        for (const char* leg : {"Body/LegL/Mesh", "Body/LegR/Mesh"})
            EXPECT_NEAR(Local(root, leg).y - At(root, leg).LossyScale().y, 0, 0.02f) << leg;
        // Facing +Z: its right arm on +X.
        EXPECT_GT(Local(root, "Body/ArmR").x, 0.1f * scale);
        EXPECT_LT(Local(root, "Body/ArmL").x, -0.1f * scale);

        // Every part is on the ragdoll layer.
        At(root, "Body").Owner().VisitSubtree(true, [](const engine::SceneObject& part) {
            EXPECT_EQ(part.Layer(), kRagdollLayer) << part.Name();
            return true;
        });
    }
    EXPECT_TRUE(world.log().Of(engine::LogType::Warning).empty());
}

TEST_F(FigureTest, TorsoHeadAndLimbsAreKinematicBodiesJoinedToTheTorsoWithCollidersOff) {
    engine::SceneObject& root = Make();
    Transform& torso = At(root, "Body/Torso");
    ASSERT_NE(parts.centerBody, nullptr);
    EXPECT_EQ(&parts.centerBody->Owner(), &torso.Owner());
    // The torso is the centre of the joints: the other five bodies connect to it, and it connects
    // to nothing.
    EXPECT_FALSE(parts.centerBody->connectedBody);

    std::vector<engine::RigidBody*> expected;
    for (const char* part : kBodyParts) {
        SCOPED_TRACE(part);
        engine::SceneObject& object = At(root, part).Owner();
        auto* rigid = object.GetComponent<engine::RigidBody>();
        ASSERT_NE(rigid, nullptr);
        expected.push_back(rigid);
        // Kinematic bodies are not moved by forces, so the animation alone poses the figure while
        // they stay so.
        EXPECT_TRUE(rigid->IsKinematic());
        EXPECT_GT(rigid->radius, 0.03f);
        EXPECT_LT(rigid->radius, 0.3f);
        if (rigid != parts.centerBody) {
            EXPECT_EQ(rigid->connectedBody, parts.centerBody);
        }
        auto* collider = object.GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->Enabled());
    }
    // No other bodies, and no collider anywhere in the figure is on.
    EXPECT_EQ(root.GetComponentsInChildren<engine::RigidBody>(true), expected);
    // Goes beyond the six parts checked above, so a live collider left on a mesh or face node is
    // caught too.
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(collider->Enabled()) << collider->Owner().Name();
}

TEST_F(FigureTest, PlaysItsFiveSharedClipsStartingWithIdle) {
    engine::SceneObject& root = Make();
    ASSERT_NE(parts.animator, nullptr);
    EXPECT_EQ(&parts.animator->Owner(), &root);
    EXPECT_EQ(parts.animator->CurrentState(), "Idle");
    // Taken in Idle one step after the build; the one-shot clips are compared with it once they
    // have ended.
    const std::map<std::string, Quat> rest = Pose(root);

    const struct {
        const char* state;
        float length;
        bool loop;
    } clips[] = {{"Idle", 2, true},
                 {"Run", 0.5f, true},
                 {"Punch", 0.4f, false},
                 {"Happy", 0.8f, false},
                 {"HipHopDance", 1, true}};
    for (const auto& c : clips) {
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(parts.animator->HasState(c.state));
        auto clip = FigureClip(c.state);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip, FigureClip(c.state)); // made once
        EXPECT_EQ(clip->name, c.state);
        EXPECT_FLOAT_EQ(clip->length, c.length);
        EXPECT_EQ(clip->loop, c.loop);

        parts.animator->Play(c.state);
        // The extra 0.1 seconds carries play past the end: Punch runs for 0.5 against its length
        // of 0.4 and is finished, while Run at 0.6 has wrapped round and is not.
        world.StepSeconds(c.length + 0.1);
        EXPECT_EQ(parts.animator->IsFinished(), !c.loop);
        // A one-shot comes back to rest, so holding its last pose looks like standing.
        if (!c.loop) {
            for (const auto& [part, rotation] : Pose(root))
                EXPECT_LT(Quat::Angle(rotation, rest.at(part)), 0.5f) << part;
        }
    }
    // A name without a clip gives null, even when it is part of a real one such as HipHopDance.
    EXPECT_EQ(FigureClip("Dance"), nullptr);
    EXPECT_TRUE(world.log().Of(engine::LogType::Warning).empty());
}

TEST_F(FigureTest, RunSwingsTheLegsAgainstEachOtherAndPunchReachesForward) {
    // Turned so that the figure's forward is not the world's Z; the reach and stride below hold
    // only in its own frame.
    engine::SceneObject& root = Make(1, {0, 0, 0}, Quat::Euler(0, -90, 0));
    const float restHand = Local(root, "Body/ArmR/Mesh").z;
    parts.animator->Play("Run");
    // Read with no step after Play, so Play itself has to put the figure in the clip's first pose,
    // left leg forward.
    const float startL = Local(root, "Body/LegL/Mesh").z;
    const float startR = Local(root, "Body/LegR/Mesh").z;
    EXPECT_GT(startL, 0.15f);
    EXPECT_LT(startR, -0.15f);
    // Run lasts 0.5 seconds, which is 30 steps at 60 a second, so 15 steps bring the legs to the
    // opposite pose.
    world.Step(15); // half a stride
    EXPECT_LT(Local(root, "Body/LegL/Mesh").z, -0.15f);
    EXPECT_GT(Local(root, "Body/LegR/Mesh").z, 0.15f);
    world.Step(15); // and back
    EXPECT_NEAR(Local(root, "Body/LegL/Mesh").z, startL, 0.01f);

    parts.animator->Play("Punch");
    // Just past the middle of the 0.4 second clip, when the arm is out; by the end it is back at
    // rest.
    world.StepSeconds(0.21);
    EXPECT_GT(Local(root, "Body/ArmR/Mesh").z, restHand + 0.2f);
}

TEST_F(FigureTest, CrownBaseSitsOnTopOfTheHeadWithItsForwardAxisUp) {
    engine::SceneObject& root = Make(1, {2, 0, 3}, Quat::Euler(0, 135, 0));
    ASSERT_NE(parts.crownBase, nullptr);
    EXPECT_EQ(parts.crownBase->Parent(), parts.head);
    const Vec3 base = Local(root, "Body/Head/CrownBase");
    EXPECT_NEAR(base.y, 1.8f, 0.05f);
    EXPECT_NEAR(base.x, 0, 0.05f);
    EXPECT_NEAR(base.z, 0, 0.05f);
    // The root is turned only about the vertical, so the world's up is also the figure's.
    EXPECT_LT(engine::Vec3::Angle(parts.crownBase->Forward(), Vec3::Up()), 3.0f);

    // It goes with the head: up in the jump.
    const float standing = parts.crownBase->Position().y;
    parts.animator->Play("Happy");
    // Halfway through the 0.8 second clip, while the figure is in the air.
    world.StepSeconds(0.4);
    EXPECT_GT(parts.crownBase->Position().y, standing + 0.3f);
}

// The face looks where the figure looks, sits on the head's surface (not floating off it, not
// buried in it), and is part of the head, so a thrown figure keeps it.
TEST_F(FigureTest, TheFaceSitsOnTheFrontOfTheHeadAndGoesWithIt) {
    engine::SceneObject& root = Make(1, {1, 0, -4}, Quat::Euler(0, 70, 0));
    const Vec3 centre = Local(root, "Body/Head/Mesh");
    // The head's radius at scale 1, the size this figure is made at; it has to follow any change
    // to the head's mesh.
    const float radius = 0.15f;
    for (const char* part : {"EyeL", "EyeR", "BrowL", "BrowR", "Mouth"}) {
        SCOPED_TRACE(part);
        Transform& node = At(root, std::string("Body/Head/Face/") + part);
        ASSERT_NE(node.Owner().GetComponent<engine::MeshRenderer>(), nullptr);
        EXPECT_EQ(node.Owner().GetComponent<engine::MeshRenderer>()->GetMaterial(), face);
        const Vec3 at = root.GetTransform().InverseTransformPoint(node.Position()) - centre;
        // On a sphere of radius 0.15 a depth of over 0.09 puts the part within about 53 degrees of
        // straight ahead.
        EXPECT_GT(at.z, radius * 0.6f) << "not on the front";
        EXPECT_NEAR(at.Length(), radius, 0.02f) << "off the head's surface";
    }
    const float eyeL = Local(root, "Body/Head/Face/EyeL").x;
    EXPECT_LT(eyeL, 0);
    EXPECT_GT(Local(root, "Body/Head/Face/EyeR").x, 0);
    // Turning the head turns the face with it.
    const Vec3 before = At(root, "Body/Head/Face/EyeL").Position();
    // Rolls the head about its forward axis. A turn of 60 degrees moves a point by exactly its
    // distance from the axis, so the eye has to lie more than 0.05 from it. No step follows, so
    // the animator cannot pose the head again before the reading.
    At(root, "Body/Head").SetLocalRotation(Quat::Euler(0, 0, 60));
    EXPECT_GT((At(root, "Body/Head/Face/EyeL").Position() - before).Length(), 0.05f);
}

} // namespace
} // namespace game::scene
