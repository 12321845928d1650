#include "game/scene/Figure.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace game::scene {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationKey;
using engine::Vec3;

// Proportions at scale 1, in the Body's space (origin between the feet).
constexpr float kHipHeight = 0.9f;
constexpr float kHipSide = 0.11f;
constexpr float kLegLength = 0.9f;
constexpr float kLegWidth = 0.16f;
constexpr float kShoulderHeight = 1.42f;
constexpr float kShoulderSide = 0.25f;
constexpr float kArmLength = 0.62f;
constexpr float kArmWidth = 0.12f;
constexpr Vec3 kTorsoCenter{0, 1.18f, 0};
constexpr Vec3 kTorsoSize{0.36f, 0.6f, 0.22f};
constexpr float kNeckHeight = 1.5f;
constexpr float kHeadSize = 0.3f; // the top of the head is the figure's height: 1.8

// --- Clips ---------------------------------------------------------------------------------

struct Channel {
    const char* path;
    AnimatedProperty property;
    Vec3 rest;
};

// Every node and property a figure clip drives, with its rest value. A clip that leaves one out
// holds it at rest, so no state inherits a limb from the one before it. The parts' positions
// and the torso's turn are never keyed, but a ragdoll moves them: held at rest here, every
// state stands a fallen figure up again.
constexpr std::array<Channel, 14> kChannels{{
    {"Body", AnimatedProperty::LocalPosition, {}},
    {"Body", AnimatedProperty::LocalEuler, {}},
    {"Body/Torso", AnimatedProperty::LocalPosition, kTorsoCenter},
    {"Body/Torso", AnimatedProperty::LocalEuler, {}},
    {"Body/Head", AnimatedProperty::LocalPosition, {0, kNeckHeight, 0}},
    {"Body/Head", AnimatedProperty::LocalEuler, {}},
    {"Body/ArmL", AnimatedProperty::LocalPosition, {-kShoulderSide, kShoulderHeight, 0}},
    {"Body/ArmL", AnimatedProperty::LocalEuler, {}},
    {"Body/ArmR", AnimatedProperty::LocalPosition, {kShoulderSide, kShoulderHeight, 0}},
    {"Body/ArmR", AnimatedProperty::LocalEuler, {}},
    {"Body/LegL", AnimatedProperty::LocalPosition, {-kHipSide, kHipHeight, 0}},
    {"Body/LegL", AnimatedProperty::LocalEuler, {}},
    {"Body/LegR", AnimatedProperty::LocalPosition, {kHipSide, kHipHeight, 0}},
    {"Body/LegR", AnimatedProperty::LocalEuler, {}},
}};

// Angles in degrees. The figure faces +Z with +X on its right: a negative x swings a limb
// forward, a positive z on the right side (negative on the left) lifts it outward, a positive x
// on the Body leans it forward.
class ClipMaker {
public:
    ClipMaker(std::string name, float length, bool loop) {
        clip_.name = std::move(name);
        clip_.length = length;
        clip_.loop = loop;
    }

    ClipMaker& Keys(const char* path, AnimatedProperty property,
                    std::initializer_list<AnimationKey> keys) {
        clip_.tracks.push_back({path, property, keys});
        return *this;
    }
    ClipMaker& Turn(const char* path, std::initializer_list<AnimationKey> keys) {
        return Keys(path, AnimatedProperty::LocalEuler, keys);
    }
    ClipMaker& Move(const char* path, std::initializer_list<AnimationKey> keys) {
        return Keys(path, AnimatedProperty::LocalPosition, keys);
    }

    std::shared_ptr<const AnimationClip> Make() {
        for (const Channel& channel : kChannels) {
            bool keyed = false;
            for (const auto& track : clip_.tracks)
                keyed = keyed || (track.path == channel.path && track.property == channel.property);
            if (!keyed)
                clip_.tracks.push_back({channel.path, channel.property, {{0, channel.rest}}});
        }
        return std::make_shared<const AnimationClip>(std::move(clip_));
    }

private:
    AnimationClip clip_;
};

std::shared_ptr<const AnimationClip> MakeIdle() {
    // A slow breath: the body rises a little, the arms drift out and back.
    return ClipMaker("Idle", 2.0f, true)
        .Move("Body", {{0, {0, 0, 0}}, {1, {0, 0.015f, 0}}, {2, {0, 0, 0}}})
        .Turn("Body/Head", {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {0, 0, 0}}})
        .Turn("Body/ArmL", {{0, {0, 0, -4}}, {1, {0, 0, -6}}, {2, {0, 0, -4}}})
        .Turn("Body/ArmR", {{0, {0, 0, 4}}, {1, {0, 0, 6}}, {2, {0, 0, 4}}})
        .Make();
}

std::shared_ptr<const AnimationClip> MakeRun() {
    // Legs swing against each other, each arm against its leg; the body leans in and bobs at
    // every passing step.
    return ClipMaker("Run", 0.5f, true)
        .Move("Body", {{0, {0, 0, 0}},
                       {0.125f, {0, 0.05f, 0}},
                       {0.25f, {0, 0, 0}},
                       {0.375f, {0, 0.05f, 0}},
                       {0.5f, {0, 0, 0}}})
        .Turn("Body", {{0, {10, 0, 0}}})
        .Turn("Body/Head", {{0, {-6, 0, 0}}})
        .Turn("Body/LegL", {{0, {-35, 0, 0}}, {0.25f, {35, 0, 0}}, {0.5f, {-35, 0, 0}}})
        .Turn("Body/LegR", {{0, {35, 0, 0}}, {0.25f, {-35, 0, 0}}, {0.5f, {35, 0, 0}}})
        .Turn("Body/ArmL", {{0, {40, 0, -5}}, {0.25f, {-40, 0, -5}}, {0.5f, {40, 0, -5}}})
        .Turn("Body/ArmR", {{0, {-40, 0, 5}}, {0.25f, {40, 0, 5}}, {0.5f, {-40, 0, 5}}})
        .Make();
}

std::shared_ptr<const AnimationClip> MakePunch() {
    // Wind up, jab straight ahead with the right arm, hold a beat, come back to rest.
    return ClipMaker("Punch", 0.4f, false)
        .Turn("Body", {{0, {0, 0, 0}},
                       {0.1f, {0, -15, 0}},
                       {0.2f, {5, 20, 0}},
                       {0.25f, {5, 20, 0}},
                       {0.4f, {0, 0, 0}}})
        .Turn("Body/ArmR", {{0, {0, 0, 4}},
                            {0.1f, {25, 0, 10}},
                            {0.2f, {-90, 0, 0}},
                            {0.25f, {-90, 0, 0}},
                            {0.4f, {0, 0, 4}}})
        .Turn("Body/ArmL",
              {{0, {0, 0, -4}}, {0.1f, {-45, 0, -10}}, {0.25f, {-45, 0, -10}}, {0.4f, {0, 0, -4}}})
        .Make();
}

std::shared_ptr<const AnimationClip> MakeHappy() {
    // Crouch, jump with both arms thrown up, land and settle back to rest.
    return ClipMaker("Happy", 0.8f, false)
        .Move("Body", {{0, {0, 0, 0}},
                       {0.15f, {0, -0.08f, 0}},
                       {0.4f, {0, 0.4f, 0}},
                       {0.62f, {0, 0, 0}},
                       {0.7f, {0, -0.05f, 0}},
                       {0.8f, {0, 0, 0}}})
        .Turn("Body/Head", {{0, {0, 0, 0}}, {0.4f, {-10, 0, 0}}, {0.8f, {0, 0, 0}}})
        .Turn("Body/ArmL",
              {{0, {0, 0, -4}}, {0.3f, {0, 0, -160}}, {0.6f, {0, 0, -160}}, {0.8f, {0, 0, -4}}})
        .Turn("Body/ArmR",
              {{0, {0, 0, 4}}, {0.3f, {0, 0, 160}}, {0.6f, {0, 0, 160}}, {0.8f, {0, 0, 4}}})
        .Turn("Body/LegL", {{0, {0, 0, 0}}, {0.4f, {0, 0, -8}}, {0.62f, {0, 0, 0}}})
        .Turn("Body/LegR", {{0, {0, 0, 0}}, {0.4f, {0, 0, 8}}, {0.62f, {0, 0, 0}}})
        .Make();
}

std::shared_ptr<const AnimationClip> MakeHipHopDance() {
    // Two bounces a second; the hips sway side to side while the legs keep the feet planted, and
    // the arms pump up in turn.
    return ClipMaker("HipHopDance", 1.0f, true)
        .Move("Body", {{0, {0.05f, 0, 0}},
                       {0.25f, {0, -0.07f, 0}},
                       {0.5f, {-0.05f, 0, 0}},
                       {0.75f, {0, -0.07f, 0}},
                       {1, {0.05f, 0, 0}}})
        .Turn("Body", {{0, {0, 0, 4}}, {0.5f, {0, 0, -4}}, {1, {0, 0, 4}}})
        .Turn("Body/LegL", {{0, {0, 0, -7}}, {0.5f, {0, 0, 7}}, {1, {0, 0, -7}}})
        .Turn("Body/LegR", {{0, {0, 0, -7}}, {0.5f, {0, 0, 7}}, {1, {0, 0, -7}}})
        .Turn("Body/Head", {{0, {0, 0, 0}},
                            {0.25f, {8, 0, 0}},
                            {0.5f, {0, 0, 0}},
                            {0.75f, {8, 0, 0}},
                            {1, {0, 0, 0}}})
        .Turn("Body/ArmR", {{0, {-15, 0, 75}},
                            {0.25f, {-30, 0, 140}},
                            {0.5f, {-15, 0, 75}},
                            {0.75f, {0, 0, 10}},
                            {1, {-15, 0, 75}}})
        .Turn("Body/ArmL", {{0, {-15, 0, -75}},
                            {0.25f, {0, 0, -10}},
                            {0.5f, {-15, 0, -75}},
                            {0.75f, {-30, 0, -140}},
                            {1, {-15, 0, -75}}})
        .Make();
}

struct NamedClip {
    std::string_view state;
    std::shared_ptr<const AnimationClip> clip;
};

const std::array<NamedClip, 5>& Clips() {
    static const std::array<NamedClip, 5> clips{{
        {"Idle", MakeIdle()},
        {"Run", MakeRun()},
        {"Punch", MakePunch()},
        {"Happy", MakeHappy()},
        {"HipHopDance", MakeHipHopDance()},
    }};
    return clips;
}

// --- Parts ---------------------------------------------------------------------------------

engine::SceneObject& Node(const char* name, engine::Transform& parent, Vec3 position) {
    engine::SceneObject& node = *parent.Owner().GetScene().CreateObject(name, &parent);
    node.SetLayer(kRagdollLayer);
    node.GetTransform().SetLocalPosition(position);
    return node;
}

void AddMesh(engine::SceneObject& node, engine::PrimitiveShape shape,
             const std::shared_ptr<engine::Material>& material) {
    auto* mesh = node.AddComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->SetMaterial(material);
}

// A kinematic body that follows the animation until the ragdoll lets it fall. Its radius is
// the part's half thickness, so a fallen figure lies flat rather than propped on its limbs.
engine::RigidBody* AddBody(engine::SceneObject& node, float mass, float radius, float scale,
                           engine::RigidBody* joinedTo) {
    auto* body = node.AddComponent<engine::RigidBody>();
    body->mass = mass;
    body->radius = radius * scale;
    body->connectedBody = joinedTo;
    body->SetKinematic(true);
    return body;
}

// Off while animated, so taps and ray casts aimed at pins pass through the figure.
template <class C> C* AddCollider(engine::SceneObject& node) {
    auto* collider = node.AddComponent<C>();
    collider->SetEnabled(false);
    return collider;
}

// A limb: the pivot at its joint carries the body and the collider; the mesh hangs below it.
void AddLimb(const char* name, engine::Transform& body, Vec3 joint, float length, float width,
             const FigureLook& look, engine::RigidBody* torso) {
    engine::SceneObject& pivot = Node(name, body, joint);
    engine::SceneObject& mesh = Node("Mesh", pivot.GetTransform(), {0, -length * 0.5f, 0});
    // The capsule is 1 wide and 2 tall.
    mesh.GetTransform().SetLocalScale({width, length * 0.5f, width});
    AddMesh(mesh, engine::PrimitiveShape::Capsule, look.limbs);

    AddBody(pivot, 1.0f, width * 0.5f, look.scale, torso);
    auto* collider = AddCollider<engine::BoxCollider>(pivot);
    collider->center = {0, -length * 0.5f, 0};
    collider->size = {width, length, width};
}

// Eyes, a mouth and (frowning) brows on the front of the head, children of its pivot so a
// thrown figure keeps its face. Big for a head this size, so they read from a level's camera.
void AddFace(engine::Transform& head, const FigureLook& look) {
    if (!look.face)
        return;
    engine::SceneObject& face = Node("Face", head, {0, kHeadSize * 0.5f, 0});
    engine::Transform& f = face.GetTransform();
    const float r = kHeadSize * 0.5f;
    auto part = [&](const char* name, engine::PrimitiveShape shape, Vec3 at, Vec3 size,
                    float roll) {
        engine::SceneObject& node = Node(name, f, at);
        node.GetTransform().SetLocalScale(size);
        node.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 0, roll));
        AddMesh(node, shape, look.face);
    };
    // Sunk half into the sphere, where its surface lies at that height and side.
    auto onSurface = [&](float x, float y) {
        return Vec3{x, y, std::sqrt(std::max(r * r - x * x - y * y, 0.0f)) - 0.006f};
    };
    for (float side : {-1.0f, 1.0f}) {
        // A few facets are round enough at an eye's size.
        part(side < 0 ? "EyeL" : "EyeR", engine::PrimitiveShape::FacetedSphere,
             onSurface(side * 0.055f, 0.02f), {0.05f, 0.07f, 0.035f}, 0);
        if (look.frowns)
            part(side < 0 ? "BrowL" : "BrowR", engine::PrimitiveShape::Cube,
                 onSurface(side * 0.055f, 0.073f), {0.075f, 0.018f, 0.02f}, side * 22);
    }
    part("Mouth", engine::PrimitiveShape::Cube, onSurface(0, -0.055f),
         {look.frowns ? 0.07f : 0.08f, 0.018f, 0.02f}, 0);
}

} // namespace

std::shared_ptr<const engine::AnimationClip> FigureClip(std::string_view state) {
    for (const NamedClip& named : Clips())
        if (named.state == state)
            return named.clip;
    return nullptr;
}

FigureParts BuildFigure(engine::SceneObject& root, const FigureLook& look) {
    const float scale = look.scale > 0 ? look.scale : 1.0f;
    FigureLook sized = look;
    sized.scale = scale;

    engine::SceneObject& body = Node("Body", root.GetTransform(), {});
    engine::Transform& bodyT = body.GetTransform();
    bodyT.SetLocalScale({scale, scale, scale});

    engine::SceneObject& torso = Node("Torso", bodyT, kTorsoCenter);
    torso.GetTransform().SetLocalScale({kTorsoSize.x, kTorsoSize.y * 0.5f, kTorsoSize.z});
    AddMesh(torso, engine::PrimitiveShape::Capsule, look.body);
    engine::RigidBody* torsoBody = AddBody(torso, 3.0f, kTorsoSize.z * 0.5f, scale, nullptr);
    AddCollider<engine::BoxCollider>(torso)->size = {1, 2, 1};

    // The head's pivot stays unscaled, so the crown base on it carries no stretch.
    engine::SceneObject& head = Node("Head", bodyT, {0, kNeckHeight, 0});
    engine::SceneObject& headMesh = Node("Mesh", head.GetTransform(), {0, kHeadSize * 0.5f, 0});
    headMesh.GetTransform().SetLocalScale({kHeadSize, kHeadSize, kHeadSize});
    AddMesh(headMesh, engine::PrimitiveShape::Sphere, look.head);
    AddBody(head, 1.0f, kHeadSize * 0.5f, scale, torsoBody);
    auto* headCollider = AddCollider<engine::SphereCollider>(head);
    headCollider->center = {0, kHeadSize * 0.5f, 0};
    headCollider->radius = kHeadSize * 0.5f;
    AddFace(head.GetTransform(), look);

    engine::SceneObject& crownBase = Node("CrownBase", head.GetTransform(), {0, kHeadSize, 0});
    // Forward turned to point up: a stack grows along it.
    crownBase.GetTransform().SetLocalRotation(engine::Quat::Euler(-90, 0, 0));

    AddLimb("ArmL", bodyT, {-kShoulderSide, kShoulderHeight, 0}, kArmLength, kArmWidth, sized,
            torsoBody);
    AddLimb("ArmR", bodyT, {kShoulderSide, kShoulderHeight, 0}, kArmLength, kArmWidth, sized,
            torsoBody);
    AddLimb("LegL", bodyT, {-kHipSide, kHipHeight, 0}, kLegLength, kLegWidth, sized, torsoBody);
    AddLimb("LegR", bodyT, {kHipSide, kHipHeight, 0}, kLegLength, kLegWidth, sized, torsoBody);

    auto* animator = root.AddComponent<engine::Animator>();
    for (const NamedClip& named : Clips())
        animator->AddState(std::string(named.state), named.clip);
    animator->Play("Idle");

    return {animator, torsoBody, &crownBase.GetTransform(), &head.GetTransform()};
}

} // namespace game::scene
