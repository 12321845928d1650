#include "engine/physics/PhysicsSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kH = PhysicsSystem::kSubstep;
// A bounce that would leave the ground slower than this dies at once.
constexpr float kStopBounce = 0.5f;
// Within this of the floor a body touches it: a resting body sinks a hair each substep.
constexpr float kContact = 1.0e-3f;
// Spin lost to the ground, per second, on top of friction: a rolling limb settles in about a
// second instead of spinning on.
constexpr float kContactSpin = 3.0f;
// Below these speeds on the ground, for kSleepDelay, a body sleeps.
constexpr float kRestSpeed = 0.05f;
constexpr float kRestSpin = 0.1f;
constexpr float kSleepDelay = 0.5f;
// A joint pulled farther than this from its length wakes a sleeping body at either end.
constexpr float kWakeStretch = 1.0e-3f;
// Closer than this, two joint ends give no direction to pull along.
constexpr float kMinSeparation = 1.0e-6f;

// A designer share in [0, 1]; NaN counts as 0.
float Share(float v) {
    return !(v > 0.0f) ? 0.0f : std::min(v, 1.0f);
}

// A designer rate or length: not a positive finite number counts as 0.
float NonNegative(float v) {
    return v > 0.0f && std::isfinite(v) ? v : 0.0f;
}

// Turns `rotation` by the angular velocity `spin` (world axes) over one substep.
Quat Turned(Quat rotation, Vec3 spin) {
    const float speed = spin.Length();
    if (!(speed > 0.0f))
        return rotation;
    const float half = speed * kH * 0.5f;
    const Vec3 axis = spin * (std::sin(half) / speed);
    return (Quat{axis.x, axis.y, axis.z, std::cos(half)} * rotation).Normalized();
}

} // namespace

void PhysicsSystem::Step(Scene& scene, const Clock& clock) {
    Gather(scene);
    if (bodies_.empty())
        return;
    const float deltaTime = clock.DeltaTime();
    if (deltaTime > 0.0f)
        accumulator_ = std::min(accumulator_ + static_cast<double>(deltaTime),
                                static_cast<double>(kSubstep) * kMaxSubsteps);
    // A hair of tolerance so a frame of exactly two substeps is not left one short by rounding.
    const double due = static_cast<double>(kSubstep) * (1.0 - 1e-4);
    while (accumulator_ >= due) {
        accumulator_ -= kSubstep;
        Substep();
    }
    Write();
}

void PhysicsSystem::Gather(Scene& scene) {
    const auto& registered = RigidBody::Registered();
    bodies_.clear();
    bodies_.reserve(registered.size());
    const float spinOnGround = 1.0f / (1.0f + kContactSpin * kH);
    for (const Handle<RigidBody>& handle : registered) {
        RigidBody* body = handle.Get();
        if (!body || body->kinematic_ || &body->GetScene() != &scene)
            continue;
        Entry e;
        e.body = body;
        RigidBody* other = body->connectedBody.Get();
        if (other && other != body && other->IsActiveAndEnabled() && &other->GetScene() == &scene) {
            if (other->kinematic_) {
                e.pinned = true;
                e.pin = other->Position();
            } else {
                e.partner = other;
                e.partnerInverseMass = 1.0f / other->EffectiveMass();
            }
            if (body->jointLength_ < 0.0f)
                body->MeasureJoint();
        }
        e.inverseMass = 1.0f / body->EffectiveMass();
        e.dragRetain = 1.0f / (1.0f + NonNegative(body->drag) * kH);
        e.spinRetain = 1.0f / (1.0f + NonNegative(body->angularDrag) * kH);
        e.frictionRetain = std::pow(1.0f - Share(body->friction), kH);
        e.contactSpinRetain = e.frictionRetain * spinOnGround;
        e.bounce = Share(body->bounciness);
        e.floor = groundHeight + NonNegative(body->radius);
        for (const Transform* t = body->GetTransform().Parent(); t; t = t->Parent())
            ++e.depth;
        bodies_.push_back(e);
    }
    // Depth is read afresh every step, so a body moved under another since it was enabled is
    // still written after it. Insertion sort: stable, so bodies of one depth keep the order they
    // were enabled in, and nearly free here, as a subtree that becomes active enables its
    // parents first.
    for (std::size_t i = 1; i < bodies_.size(); ++i) {
        const Entry e = bodies_[i];
        std::size_t j = i;
        for (; j > 0 && bodies_[j - 1].depth > e.depth; --j)
            bodies_[j] = bodies_[j - 1];
        bodies_[j] = e;
    }
}

void PhysicsSystem::Substep() {
    Integrate();
    MeetGround();
    HoldJoints();
    Settle();
}

void PhysicsSystem::Integrate() {
    const Vec3 fall = gravity * kH;
    for (Entry& e : bodies_) {
        RigidBody& b = *e.body;
        if (b.sleeping_)
            continue;
        Vec3 v = b.velocity_;
        if (b.useGravity)
            v += fall;
        v *= e.dragRetain;
        b.velocity_ = RigidBody::Limited(v.x, v.y, v.z, RigidBody::kMaxSpeed);
        const Vec3 w = b.angularVelocity_ * e.spinRetain;
        b.angularVelocity_ = RigidBody::Limited(w.x, w.y, w.z, RigidBody::kMaxAngularSpeed);
        b.position_ += b.velocity_ * kH;
        b.rotation_ = Turned(b.rotation_, b.angularVelocity_);
    }
}

void PhysicsSystem::MeetGround() {
    for (Entry& e : bodies_) {
        RigidBody& b = *e.body;
        e.touching = !b.sleeping_ && b.position_.y <= e.floor + kContact;
        if (!e.touching)
            continue;
        b.position_.y = std::max(b.position_.y, e.floor);
        if (b.velocity_.y < 0.0f) {
            const float up = -b.velocity_.y * e.bounce;
            b.velocity_.y = up < kStopBounce ? 0.0f : up;
        }
        b.velocity_.x *= e.frictionRetain;
        b.velocity_.z *= e.frictionRetain;
        b.angularVelocity_ *= e.contactSpinRetain;
    }
}

void PhysicsSystem::HoldJoints() {
    auto weights = [](const Entry& e, float& wa, float& wb) {
        wa = e.body->sleeping_ ? 0.0f : e.inverseMass;
        wb = e.partner && !e.partner->sleeping_ ? e.partnerInverseMass : 0.0f;
    };
    // Positions first, a few passes so bodies with several joints settle, each pass ending on
    // the ground so a landing limb does not leave its joint stretched.
    for (int pass = 0; pass < kJointIterations; ++pass) {
        for (Entry& e : bodies_) {
            if (!e.partner && !e.pinned)
                continue;
            RigidBody& a = *e.body;
            Vec3& far = e.partner ? e.partner->position_ : e.pin;
            const Vec3 d = far - a.position_;
            const float distance = d.Length();
            if (!(distance > kMinSeparation) || a.jointLength_ < 0.0f)
                continue;
            const float stretch = distance - a.jointLength_;
            if (std::fabs(stretch) > kWakeStretch) {
                if (a.sleeping_)
                    a.Wake();
                if (e.partner && e.partner->sleeping_)
                    e.partner->Wake();
            }
            float wa, wb;
            weights(e, wa, wb);
            if (wa + wb == 0.0f)
                continue;
            const Vec3 correction = d * (stretch / (distance * (wa + wb)));
            a.position_ += correction * wa;
            if (e.partner)
                far -= correction * wb;
        }
        for (Entry& e : bodies_)
            e.body->position_.y = std::max(e.body->position_.y, e.floor);
    }
    // Then the ends of each joint lose their speed apart or together along it. Pulling the
    // positions back and only ever cutting velocities (never making them up from the
    // correction) is what keeps a joint from pumping energy in.
    for (Entry& e : bodies_) {
        if (!e.partner && !e.pinned)
            continue;
        RigidBody& a = *e.body;
        const Vec3 d = (e.partner ? e.partner->position_ : e.pin) - a.position_;
        const float distance = d.Length();
        float wa, wb;
        weights(e, wa, wb);
        if (!(distance > kMinSeparation) || a.jointLength_ < 0.0f || wa + wb == 0.0f)
            continue;
        const Vec3 n = d / distance;
        const Vec3 farVelocity = e.partner ? e.partner->velocity_ : Vec3::Zero();
        const float apart = Vec3::Dot(farVelocity - a.velocity_, n) / (wa + wb);
        a.velocity_ += n * (apart * wa);
        if (e.partner)
            e.partner->velocity_ -= n * (apart * wb);
    }
}

void PhysicsSystem::Settle() {
    for (Entry& e : bodies_) {
        RigidBody& b = *e.body;
        if (b.sleeping_)
            continue;
        const bool still = e.touching && b.velocity_.SqrLength() < kRestSpeed * kRestSpeed &&
                           b.angularVelocity_.SqrLength() < kRestSpin * kRestSpin;
        b.restTime_ = still ? b.restTime_ + kH : 0.0f;
        if (b.restTime_ >= kSleepDelay) {
            b.sleeping_ = true;
            b.velocity_ = Vec3::Zero();
            b.angularVelocity_ = Vec3::Zero();
        }
    }
}

void PhysicsSystem::Write() {
    for (const Entry& e : bodies_)
        e.body->GetTransform().SetPositionAndRotation(e.body->position_, e.body->rotation_);
}

} // namespace engine
