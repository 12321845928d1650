/*
 * Holds a body's state and the operations on it outside the physics step. Enabled bodies sit in a
 * process-wide list from which PhysicsSystem gathers the simulated ones; it advances their private
 * pose and writes that to the Transform. Velocities changed here pass through Limited and wake the
 * body, because the step does not integrate sleeping ones.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Never destroyed: bodies may still unregister while statics are torn down at exit.
std::vector<Handle<RigidBody>>& List() {
    static auto* bodies = new std::vector<Handle<RigidBody>>();
    return *bodies;
}

void Unlist(const RigidBody* body) {
    std::erase_if(List(), [body](const Handle<RigidBody>& h) { return !h || h.Get() == body; });
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

const std::vector<Handle<RigidBody>>& RigidBody::Registered() {
    return List();
}

void RigidBody::OnEnabled() {
    // The object may have been moved while the body was switched off.
    if (!kinematic_)
        ReadPose();
    // Removing first keeps a single entry, at the end of the list.
    Unlist(this);
    List().emplace_back(this);
}

void RigidBody::OnDisabled() {
    Unlist(this);
}

void RigidBody::OnDestroyed() {
    Unlist(this);
}

float RigidBody::EffectiveMass() const {
    // The negated test also catches NaN, so the step can divide by the result.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        return 1.0f;
    return std::max(mass, kMinMass);
}

Vec3 RigidBody::Limited(double x, double y, double z, float most) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return Vec3::Zero();
    const double square = x * x + y * y + z * z;
    const double limit = most;
    if (square <= limit * limit)
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    // Scales all axes alike, keeping the direction: (3000, 4000, 0) with a limit of 1000 has
    // length 5000, scale 0.2, and becomes (600, 800, 0).
    const double scale = limit / std::sqrt(square);
    return {static_cast<float>(x * scale), static_cast<float>(y * scale),
            static_cast<float>(z * scale)};
}

void RigidBody::SetKinematic(bool kinematic) {
    // Repeating the current state must not re-measure the joint or wake the body.
    if (kinematic == kinematic_)
        return;
    kinematic_ = kinematic;
    sleeping_ = false;
    restTime_ = 0;
    jointLength_ = -1;
    if (!kinematic) {
        // The pose comes first, since the joint is measured from position_.
        ReadPose();
        MeasureJoint();
    }
}

void RigidBody::ReadPose() {
    const Transform& t = GetTransform();
    position_ = t.Position();
    rotation_ = t.Rotation();
}

void RigidBody::MeasureJoint() {
    const RigidBody* other = connectedBody.Get();
    // The length then stays as it was; while it is negative, HoldJoints skips the joint and Gather
    // measures again once a usable partner exists.
    if (!other || other == this)
        return;
    // A simulated partner's own pose is the one its object shows after every step.
    const Vec3 there = other->kinematic_ ? other->Position() : other->position_;
    const float length = Vec3::Distance(position_, there);
    if (std::isfinite(length))
        jointLength_ = length;
}

void RigidBody::Wake() {
    sleeping_ = false;
    // Without this reset, a body still at rest would fall asleep again in the next substep.
    restTime_ = 0;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    velocity_ = Limited(velocity.x, velocity.y, velocity.z, kMaxSpeed);
    Wake();
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    angularVelocity_ = Limited(velocity.x, velocity.y, velocity.z, kMaxAngularSpeed);
    Wake();
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (kinematic_ || !Finite(impulse))
        return;
    const double inverse = 1.0 / static_cast<double>(EffectiveMass());
    velocity_ = Limited(velocity_.x + impulse.x * inverse, velocity_.y + impulse.y * inverse,
                        velocity_.z + impulse.z * inverse, kMaxSpeed);
    Wake();
}

Vec3 RigidBody::Position() const {
    // Read from the Transform because position_ is not kept up to date while the body is
    // kinematic.
    return GetTransform().Position();
}

} // namespace engine
