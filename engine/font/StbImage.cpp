// The PNG decoder, stb_image with only its PNG path. Its functions are static to this file so
// no other library's copy of stb_image can clash with it.
#include "engine/font/PngCodec.h"

#include "engine/font/GlyphAtlas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A fixed ceiling inside the decoder: a caller passing a larger maxSide to DecodeGrey still cannot
// get a bigger image through.
#define STBI_MAX_DIMENSIONS engine::GlyphAtlas::kMaxSide
#include <stb/stb_image.h>

namespace engine::font_png {

// The three outputs are written only at the end, so a failed call leaves them as they were.
bool DecodeGrey(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                std::vector<std::uint8_t>& pixels, std::string& error) {
    // stb_image takes the length as an int, so a size above INT_MAX must be refused before the
    // cast.
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        error = "not a PNG image (size " + std::to_string(size) + " bytes)";
        return false;
    }
    const int length = static_cast<int>(size);
    // The size first, from the header: the decoder only says it does not know an image it
    // finds too large.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk length (4), the type IHDR (4), the width (4) and
    // the height (4). Data that does not match goes on to stb_image, which gives the reason for
    // refusing it.
    if (size >= 24 && std::equal(std::begin(kSignature), std::end(kSignature), data) &&
        std::equal(data + 12, data + 16, "IHDR")) {
        // PNG stores numbers with the high byte first: 00 00 02 00 reads as 512.
        auto be32 = [&](std::size_t at) {
            return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
                   std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
        };
        const std::uint32_t headerWidth = be32(16), headerHeight = be32(20);
        const auto side = static_cast<std::uint32_t>(maxSide);
        // Compared as unsigned, so a width with its top bit set counts as huge, not negative.
        if (headerWidth > side || headerHeight > side) {
            error = "PNG image of " + std::to_string(headerWidth) + " x " +
                    std::to_string(headerHeight) + " pixels, beyond " + std::to_string(maxSide) +
                    " x " + std::to_string(maxSide);
            return false;
        }
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = std::string("not a readable PNG image (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "PNG image of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, beyond " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return false;
    }
    // The last argument asks for one grey channel whatever the file holds, so there is one byte
    // per pixel; `channels` still receives the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 1);
    if (!decoded) {
        error = std::string("damaged PNG image (") + stbi_failure_reason() + ")";
        return false;
    }
    // Widened before multiplying, so the product is formed in size_t.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    pixels.assign(decoded, decoded + count);
    stbi_image_free(decoded);
    width = w;
    height = h;
    return true;
}

} // namespace engine::font_png
