#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

namespace {

struct ListenerState {
    bool paused = false;
    float volume = 1;
    Vec3 position{};
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

} // namespace

void AudioListener::SetPaused(bool paused) {
    State().paused = paused;
}
bool AudioListener::IsPaused() {
    return State().paused;
}

void AudioListener::SetVolume(float volume) {
    // Written as a negated test so that NaN ends up silent too.
    State().volume = !(volume > 0) ? 0.0f : std::min(volume, 1.0f);
}
float AudioListener::Volume() {
    return State().volume;
}

void AudioListener::SetPosition(Vec3 position) {
    State().position = position;
}
Vec3 AudioListener::Position() {
    return State().position;
}

} // namespace engine
