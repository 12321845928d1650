#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps the slider on the same object at the sound service's music or effect volume whenever
// that volume is set (by the sound switch, by the slider itself), without telling the slider's
// own listeners.
class SliderFollowsVolume : public engine::Component {
public:
    enum class Volume { Music, Sound };
    Volume _volume = Volume::Music;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Follow();
};

} // namespace game
