/*
 * Holds the one installed vibration object, replacing null with NoHaptics so Current always has
 * something to return; Set destroys the previous one.
 */
#include "engine/device/Haptics.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<Haptics>& Installed() {
    static std::unique_ptr<Haptics> haptics = std::make_unique<NoHaptics>();
    return haptics;
}

} // namespace

void Haptics::Set(std::unique_ptr<Haptics> haptics) {
    Installed() = haptics ? std::move(haptics) : std::make_unique<NoHaptics>();
}

Haptics& Haptics::Current() {
    return *Installed();
}

} // namespace engine
