/*
 * Opens a Vorbis decoder inside one heap block, starting over with a block twice the size when the
 * first is too small. An attempt that fails frees its block before the next begins. `out` is
 * written only on success, when the block and the decoder inside it are handed over together.
 */
#include "engine/audio/VorbisOpen.h"

#include <climits>

namespace engine {

bool OpenBoundedVorbis(std::span<const unsigned char> bytes, std::size_t firstArenaBytes,
                       BoundedVorbis& out, std::string& error) {
    for (std::size_t arenaBytes = firstArenaBytes;; arenaBytes *= 2) {
        // From 512 KB the blocks grow to 1, 2, 4 and then 8 MB, where this turns false and the
        // attempt is the last.
        const bool canGrow = arenaBytes < kMaxVorbisArenaBytes;
        std::unique_ptr<char[]> arena(new char[arenaBytes]);
        stb_vorbis_alloc alloc{arena.get(), static_cast<int>(arenaBytes)};
        int failure = VORBIS__no_error;
        stb_vorbis* decoder =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &failure, &alloc);
        if (!decoder) {
            if (failure == VORBIS_outofmem && canGrow)
                continue;
            error = failure == VORBIS_outofmem ? "stream needs too much memory to decode"
                                               : "not a readable Ogg Vorbis stream";
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(decoder);
        // Decoding takes its scratch from the same block: make sure it is there.
        const std::size_t needed = info.setup_memory_required +
                                   static_cast<std::size_t>(info.temp_memory_required) +
                                   kVorbisArenaSlackBytes;
        if (needed > arenaBytes) {
            // Closed by hand while the block still exists, since `arena` is freed on leaving this
            // iteration.
            stb_vorbis_close(decoder);
            if (canGrow)
                continue;
            error = "stream needs too much memory to decode";
            return false;
        }
        // The upper bound lets callers hold the rate in an int.
        if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > INT_MAX) {
            stb_vorbis_close(decoder);
            error = "unsupported Vorbis stream format";
            return false;
        }
        // Moving the pointer leaves the block at the same address, so the decoder inside it stays
        // valid.
        out.arena = std::move(arena);
        out.arenaBytes = arenaBytes;
        out.decoder = decoder;
        out.info = info;
        out.needed = needed;
        return true;
    }
}

} // namespace engine
