#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {

class Rope;
class RopeChain;

// The rope step of the frame: simulates every enabled rope of the scene by the game's delta
// time, in the order the ropes were enabled, then places the links of every enabled chain.
// Ropes and chains enabled during the step wait for the next one; ones disabled or destroyed
// during it are skipped.
class RopeSystem : public FrameSystem {
public:
    void Step(Scene& scene, const Clock& clock) override;

private:
    friend class Rope;
    friend class RopeChain;

    // The enabled ropes and chains of every scene, kept by the components' own hooks.
    static void Register(Rope& rope);
    static void Unregister(Rope& rope);
    static void Register(RopeChain& chain);
    static void Unregister(RopeChain& chain);
};

} // namespace engine
