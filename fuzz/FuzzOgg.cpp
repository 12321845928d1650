// Ogg Vorbis streams (content/Sounds/Music/*.ogg): the decoder, which runs the header check
// first. The check is run on its own only for a stream that decoded, to hold the two to each
// other: a second full pass over every refused stream would add nothing the fuzzer can see,
// and the bit-by-bit header reads are most of the time of each run.
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/VorbisHeaderCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    (void)engine::VorbisDecoder::Recognises(bytes);
    std::string decodeError;
    auto clip = engine::VorbisDecoder::Decode("fuzz", bytes, decodeError);
    if (!clip) {
        if (decodeError.empty())
            __builtin_trap(); // refused without a reason
        return 0;
    }
    std::string error;
    if (!engine::VorbisHeaderCheck::Check(bytes, error))
        __builtin_trap(); // decoded what the check turns away
    return 0;
}
