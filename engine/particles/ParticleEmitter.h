#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/random/RandomStream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// One live particle, in world space.
struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    float age = 0;      // seconds
    float lifetime = 1; // seconds
    float size = 0.1f;
};

// Bursts of small pieces flying out of the emitter's object along its forward axis (+Z) within
// a cone of `spreadDegrees` (the largest angle off the axis, spread evenly over the cone), at
// `speed`, falling with `gravity`, each living `lifetime` seconds. Particles advance by the
// game's delta time in the per-frame updates. The buffer holds at most `maxParticles` (read when
// created, or at the first Emit if that comes first); a burst beyond that keeps the oldest and
// drops the rest. Directions come from the engine's global random source, or from a sequence of
// the emitter's own when `ownRandomSeed` is set. Nothing allocates after creation.
class ParticleEmitter : public Component {
public:
    std::size_t maxParticles = 256;
    float lifetime = 1.0f;
    float speed = 4.0f;
    float spreadDegrees = 35.0f;
    float size = 0.12f;
    float gravity = 9.81f; // downward acceleration
    Color color{1, 1, 1, 1};
    // Not 0: the directions come from a sequence of the emitter's own seeded with this (read
    // when created, as maxParticles), so its bursts leave the global sequence, and whatever a
    // run replays from it, as they were.
    std::uint64_t ownRandomSeed = 0;

    // `count` new particles at the object's current world position, at once.
    void Emit(int count);
    std::size_t ParticleCount() const { return count_; }
    const Particle& At(std::size_t index) const { return particles_[index]; }
    // Every particle ever emitted (dropped ones not counted).
    std::size_t TotalEmitted() const { return total_; }
    void Clear() { count_ = 0; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Reserve();

    std::vector<Particle> particles_; // sized once; the first count_ are alive
    std::size_t count_ = 0;
    std::size_t total_ = 0;
    bool reserved_ = false;
    std::optional<RandomStream> own_;
};

} // namespace engine
