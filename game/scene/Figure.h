#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"

#include <memory>
#include <string_view>

namespace engine {
class Animator;
class RigidBody;
class SceneObject;
class Transform;
} // namespace engine

namespace game::scene {

// The physics layer every body part of a figure is on; a figure's ragdoll keeps its parts there
// when the rest of the figure changes layer.
inline constexpr int kRagdollLayer = 9;
inline constexpr const char* kRagdollLayerName = "Ragdoll";

// How a figure looks. Missing materials draw in plain white; without a face material the head
// has no face. A frowning face has its brows drawn down: a guard's.
struct FigureLook {
    std::shared_ptr<engine::Material> body, head, limbs;
    float scale = 1;
    std::shared_ptr<engine::Material> face;
    bool frowns = false;
};

struct FigureParts {
    engine::Animator* animator;
    engine::RigidBody* centerBody;
    // Sits on top of the head with its forward axis (+Z) pointing up, so slot i of a stack
    // carried on the head lies at its position + forward * shift * i.
    engine::Transform* crownBase;
    engine::Transform* head;
};

// Builds the low-poly humanoid the hero and the guards are made of under `root`, which stays
// the figure's root and keeps its own pose. The figure stands on y = 0 at the root, faces +Z and
// is about 1.8 units tall at scale 1:
//   Body                     pivot between the feet; carries `scale`; the clips bob, lean
//                            and sway it (its offsets are in the root's units at any scale)
//     Torso                  capsule, the ragdoll's centre body
//     Head                   pivot at the neck: Mesh (sphere), Face (eyes, mouth, brows on
//                            the +Z side), CrownBase
//     ArmL ArmR LegL LegR    pivots at the shoulders and hips, each with a Mesh hanging below,
//                            so turning the pivot swings the limb
// The torso, the head and each limb carry a kinematic rigid body (the limbs and the head joined
// to the torso) and a disabled collider, for the ragdoll to switch on. Every part is on
// kRagdollLayer. An animator on `root` holds the states "Idle", "Run", "Punch", "Happy" and
// "HipHopDance" and starts in "Idle".
FigureParts BuildFigure(engine::SceneObject& root, const FigureLook& look);

// The clip a figure plays for `state`, made once and shared by every figure; none for a state
// figures do not have.
std::shared_ptr<const engine::AnimationClip> FigureClip(std::string_view state);

} // namespace game::scene
