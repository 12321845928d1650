#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameSystem.h"

#include <memory>
#include <vector>

namespace engine {

// The audio step, run by the runtime first in the render phase: finishes due clip loads, advances
// every enabled source of the scene by the real frame time (held ones stay), ends one-shot clips,
// and hands the sources' state to the device. The device is the silent one until a real one is set.
class AudioSystem : public FrameSystem {
public:
    void Step(Scene& scene, const Clock& clock) override;

    // Sets the device every audio step talks to; none puts back the silent one (and closes the
    // one that was set: apps pass none before they exit).
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice& Device();

private:
    std::vector<VoiceState> voices_; // reused every step
};

} // namespace engine
