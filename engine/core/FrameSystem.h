#pragma once

namespace engine {

class Clock;
class Scene;

// A subsystem stepped by the runtime at a fixed place in the frame (the rope and physics
// step, or the renderer's pass).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(Scene& scene, const Clock& clock) = 0;
};

} // namespace engine
