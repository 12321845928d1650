// The PNG encoder, stb_image_write, kept in a file of its own: it is third-party code, built
// with its own relaxed warnings (see CMakeLists.txt). Its functions are static to this file so
// no other library's copy can clash with it.
#include "engine/window/PngEncode.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine::window_png {

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool EncodeRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& png) {
    png.clear();
    return stbi_write_png_to_func(Append, &png, width, height, 4, rgba, width * 4) != 0;
}

} // namespace engine::window_png
