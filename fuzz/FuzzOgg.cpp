// Ogg Vorbis streams (content/Sounds/Music/*.ogg): the header check on its own, then the
// decoder, which runs the check first.
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/VorbisHeaderCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    std::string error;
    const bool headersFit = engine::VorbisHeaderCheck::Check(bytes, error);
    (void)engine::VorbisDecoder::Recognises(bytes);
    std::string decodeError;
    auto clip = engine::VorbisDecoder::Decode("fuzz", bytes, decodeError);
    if (clip && !headersFit)
        __builtin_trap(); // decoded what the check turned away
    if (!clip && decodeError.empty())
        __builtin_trap();
    return 0;
}
