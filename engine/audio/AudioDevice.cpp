/*
 * Names the silent device with a string built on first use.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

const std::string& SilentDevice::Name() const {
    static const std::string name = "Silent";
    return name;
}

} // namespace engine
