#pragma once

#include <cstdint>

namespace engine {

// The most the game reads of each kind of file it did not write itself, checked (through
// WholeFile) before a byte is read. Each is far above anything the game ships or writes, so
// only a mistake or a hostile file meets it.
struct FileLimits {
    // Level files, content texts and the save: what the JSON bounds allow (JsonLimits).
    static constexpr std::uintmax_t kJsonBytes = 4u << 20;
    // A sound or music clip; the longest shipped clip is well under a megabyte.
    static constexpr std::uintmax_t kSoundBytes = 64u << 20;
    // A picture: the glyph atlas is one 4096-pixel square of grey at most.
    static constexpr std::uintmax_t kImageBytes = 32u << 20;
    // A TrueType font given to the atlas baker.
    static constexpr std::uintmax_t kFontBytes = 64u << 20;
};

} // namespace engine
