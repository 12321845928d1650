// The PNG encoder for the baked atlas. Its functions are static to this file so it cannot clash
// with another library's copy of stb_image_write.
#include "engine/font/PngCodec.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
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
