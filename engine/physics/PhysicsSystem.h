#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace engine {

class RigidBody;

// The rigid-body step of the frame, after the rope step: every simulated body of the scene,
// by the game's delta time in fixed substeps (at most a few per frame, so a long frame does
// not explode; time scale 0 means no motion). Allocates nothing per frame.
//
// Each substep integrates the awake bodies (semi-implicit Euler), meets the ground, holds the
// joints (positions, then the velocity along each joint, which only ever takes energy out) and
// puts bodies that have lain still long enough to sleep.
// The same frame times always give the same motion.
class PhysicsSystem : public FrameSystem {
public:
    static inline Vec3 gravity{0, -9.81f, 0};
    // The world's floor, a horizontal plane.
    static inline float groundHeight = 0;

    static constexpr float kSubstep = 1.0f / 120.0f;
    static constexpr int kMaxSubsteps = 4;
    static constexpr int kJointIterations = 4; // constraint passes per substep

    void Step(Scene& scene, const Clock& clock) override;

private:
    // A simulated body of the stepped scene, with its designer values made safe and turned
    // into per-substep factors once per frame.
    struct Entry {
        RigidBody* body = nullptr;
        RigidBody* partner = nullptr; // a simulated joint partner
        Vec3 pin{};                   // where a kinematic partner is this frame
        bool pinned = false;
        float inverseMass = 1;
        float partnerInverseMass = 1;
        float dragRetain = 1, spinRetain = 1;
        float frictionRetain = 1, contactSpinRetain = 1;
        float bounce = 0;
        float floor = 0;
        int depth = 0;         // ancestors in the hierarchy: parents are written before children
        bool touching = false; // on the ground in this substep
    };

    void Gather(Scene& scene);
    void Substep();
    void Integrate();
    void MeetGround();
    void HoldJoints();
    void Settle();
    void Write();

    // The step runs no outside code, so nothing is enabled, disabled or destroyed while these
    // pointers are held; they are gathered afresh every step.
    std::vector<Entry> bodies_;
    double accumulator_ = 0; // simulated time owed, below one substep between steps
};

} // namespace engine
