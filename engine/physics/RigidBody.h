#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace engine {

// A body moved by the physics step. A kinematic body is not simulated: its object is moved by
// other code (animation, tweens) and the step leaves it alone. A non-kinematic body falls under
// gravity, takes impulses, spins with its angular velocity and comes to rest on the ground plane
// (PhysicsSystem::groundHeight) with its lowest point `radius` below its object's position.
// Each simulated body keeps its own world pose and writes it onto its object after every body
// has been integrated, parents before children, so a body's pose does not drag the bodies below
// it in the hierarchy. Bodies that are not enabled on an active object do nothing; a simulated
// body that becomes enabled again starts from its object's world pose as it is then.
class RigidBody : public Component {
public:
    float mass = 1;    // kilograms; 0 or less counts as 1
    float drag = 0.1f; // linear damping per second
    float angularDrag = 0.5f;
    float radius = 0.1f; // ground contact: the body stops with its position this far above
    float bounciness = 0.2f;
    float friction = 0.6f; // share of the sliding speed lost per second on the ground
    bool useGravity = true;
    // A joint: while both bodies are simulated, their distance stays what it was when this body
    // stopped being kinematic; to a kinematic body it is a pin that only this body follows.
    // None, or a body not enabled on an active object: a free body.
    Handle<RigidBody> connectedBody;

    // Speeds are held within these, so no push, however large, makes the pose non-finite.
    static constexpr float kMaxSpeed = 1000.0f;       // metres per second
    static constexpr float kMaxAngularSpeed = 100.0f; // radians per second
    static constexpr float kMinMass = 1.0e-6f;        // lighter masses count as this

    bool IsKinematic() const { return kinematic_; }
    // Leaving the kinematic state takes the object's world pose as the body's and keeps the
    // velocities; entering it stops all simulation of the body.
    void SetKinematic(bool kinematic);

    // Setting a velocity wakes a sleeping body. Non-finite values count as zero; larger ones
    // are cut to the most speed.
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const { return angularVelocity_; } // radians per second, world axes
    void SetAngularVelocity(Vec3 velocity);

    // Adds `impulse` / mass to the velocity at once and wakes the body (kinematic bodies ignore
    // it, and so does every body a non-finite impulse).
    void AddImpulse(Vec3 impulse);
    // The body's world position (its object's).
    Vec3 Position() const;
    // Whether the body has come to rest on the ground.
    bool IsSleeping() const { return sleeping_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsSystem;
    static const std::vector<Handle<RigidBody>>& Registered();

    // The mass the step uses: the designer value (at least kMinMass), or 1 when that is not a
    // positive number.
    float EffectiveMass() const;
    // v as a float vector within `most` in length: non-finite gives zero. Doubles, so that
    // the largest float impulse on the smallest mass is still measured rather than overflowed.
    static Vec3 Limited(double x, double y, double z, float most);
    void ReadPose();
    void MeasureJoint();
    void Wake();

    bool kinematic_ = true;
    bool sleeping_ = false;
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    Vec3 position_{};
    Quat rotation_{};
    float jointLength_ = -1; // < 0: not measured yet
    float restTime_ = 0;     // seconds the body has lain still on the ground
};

} // namespace engine
