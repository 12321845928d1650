// The PNG encoder for the baked atlas. Its functions are static to this file so it cannot clash
// with another library's copy of stb_image_write.
#include "engine/font/PngCodec.h"

#include <zlib.h>

#include <cstdlib>

namespace {
// zlib's deflate at its best level instead of stb's own: the atlas, most of the browser's
// content download, comes out about a quarter smaller, and it is the same bytes every run.
unsigned char* Deflate(unsigned char* data, int size, int* outSize, int /*quality*/) {
    uLongf capacity = compressBound(static_cast<uLong>(size));
    auto* out = static_cast<unsigned char*>(std::malloc(capacity));
    if (out == nullptr)
        return nullptr;
    if (compress2(out, &capacity, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = static_cast<int>(capacity);
    return out;
}
} // namespace

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS Deflate
#include <stb/stb_image_write.h>

namespace engine::font_png {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<std::uint8_t> EncodeGrey(const std::vector<std::uint8_t>& pixels, int width,
                                     int height) {
    std::vector<std::uint8_t> png;
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png_to_func(Append, &png, width, height, 1, pixels.data(), width))
        png.clear();
    return png;
}

} // namespace engine::font_png
