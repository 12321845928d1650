// WAV files (content/Sounds/Sounds/*.wav).
#include "engine/audio/WavDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    (void)engine::WavDecoder::Recognises(bytes);
    // Decoding is tried on every input, whatever Recognises answered, and a refusal that leaves
    // this string empty ends the run through the trap.
    std::string error;
    if (!engine::WavDecoder::Decode("fuzz", bytes, error) && error.empty())
        __builtin_trap(); // refused without a reason
    return 0;
}
