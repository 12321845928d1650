// The PNG reader the tests check pictures with, stb_image: third-party code in a file of its
// own, built with its own relaxed warnings (see CMakeLists.txt), static to this file so no
// other library's copy can clash with it.
#include "tests/engine/window/PngRead.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine::testing {

std::optional<RgbaPicture> ReadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data)
        return std::nullopt;
    RgbaPicture picture{w, h, std::vector<unsigned char>(data, data + std::size_t(w) * h * 4)};
    stbi_image_free(data);
    return picture;
}

} // namespace engine::testing
