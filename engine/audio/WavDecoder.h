#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string>

namespace engine {

// RIFF/WAVE files of PCM samples, 8-bit unsigned or 16-bit signed, any number of channels.
// The bytes are untrusted: every read is bounds-checked and a file that is cut short or does
// not make sense gives none with the reason in `error`.
class WavDecoder {
public:
    static bool Recognises(std::span<const unsigned char> bytes);
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const unsigned char> bytes,
                                             std::string& error);
};

} // namespace engine
