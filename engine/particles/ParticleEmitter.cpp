#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/random/Random.h"
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A direction uniformly spread over the cap of the unit sphere around +Z whose edge lies
// `spreadDegrees` off the axis.
template <class Range> Vec3 RandomInCone(float spreadDegrees, Range range) {
    const float spread = Clamp(spreadDegrees, 0.0f, 180.0f) * kDegToRad;
    const float cosTheta = range(std::cos(spread), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = range(0.0f, 2.0f * kPi);
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

} // namespace

void ParticleEmitter::OnCreated() {
    Reserve();
}

void ParticleEmitter::Reserve() {
    if (reserved_)
        return;
    reserved_ = true;
    particles_.assign(maxParticles, Particle{});
    if (ownRandomSeed != 0)
        own_.emplace(ownRandomSeed);
}

void ParticleEmitter::Emit(int count) {
    Reserve();
    if (count <= 0)
        return;
    const std::size_t room = particles_.size() - count_;
    const std::size_t made = std::min(static_cast<std::size_t>(count), room);
    if (made == 0)
        return;
    const Transform& transform = GetTransform();
    const Vec3 origin = transform.Position();
    const Quat rotation = transform.Rotation();
    const float spread = std::isfinite(spreadDegrees) ? spreadDegrees : 0.0f;
    for (std::size_t i = 0; i < made; ++i) {
        Particle& p = particles_[count_++];
        p.position = origin;
        const Vec3 direction =
            own_ ? RandomInCone(spread, [this](float a, float b) { return own_->Range(a, b); })
                 : RandomInCone(spread, [](float a, float b) { return Random::Range(a, b); });
        p.velocity = rotation * direction * speed;
        p.age = 0;
        p.lifetime = lifetime;
        p.size = size;
    }
    total_ += made;
}

void ParticleEmitter::OnFrame() {
    const Scheduler* scheduler = Scheduler::Current();
    const float dt = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    if (dt <= 0 || count_ == 0)
        return;
    const Vec3 fall = Vec3::Down() * (gravity * dt);
    std::size_t i = 0;
    while (i < count_) {
        Particle& p = particles_[i];
        p.age += dt;
        // Not "age < lifetime", so a NaN lifetime ends the particle rather than keeping it.
        if (!(p.age < p.lifetime)) {
            // Order does not matter to a burst: the last one takes the dead one's place.
            p = particles_[--count_];
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        ++i;
    }
}

} // namespace engine
