#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string>

namespace engine {

// Ogg Vorbis streams, decoded whole into 16-bit samples. Bytes that are not a Vorbis stream
// give none with the reason in `error`.
class VorbisDecoder {
public:
    static bool Recognises(std::span<const unsigned char> bytes);
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const unsigned char> bytes,
                                             std::string& error);
};

} // namespace engine
