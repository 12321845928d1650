/*
 * A single list of names, shared by all callers and emptied when the frame number changes, decides
 * whether a request is passed on to the sound service.
 */
#include "game/presentation/SoundCue.h"

#include "engine/time/Scheduler.h"
#include "game/sound/SoundManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

namespace {

struct Asked {
    // The largest value, so that even a first request in frame 0 starts a new list.
    std::uint64_t frame = ~std::uint64_t{0};
    std::vector<std::string> names;
};

Asked& ThisFrame() {
    static Asked asked;
    return asked;
}

std::uint64_t FrameNow() {
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    // With no scheduler the frame stays 0, so a name is refused from its second request until
    // ResetForTests.
    return scheduler ? scheduler->GetClock().FrameCount() : 0;
}

} // namespace

bool SoundCue::Play(const std::string& name, bool ui) {
    Asked& asked = ThisFrame();
    const std::uint64_t frame = FrameNow();
    if (asked.frame != frame) {
        asked.frame = frame;
        asked.names.clear();
    }
    if (std::find(asked.names.begin(), asked.names.end(), name) != asked.names.end())
        return false;
    asked.names.push_back(name);
    if (ui)
        SoundManager::PlaySoundUI(name);
    else
        SoundManager::PlaySound(name);
    return true;
}

void SoundCue::ResetForTests() {
    ThisFrame() = Asked{};
}

} // namespace game
