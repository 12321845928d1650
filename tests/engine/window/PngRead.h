#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine::testing {

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // rows from the top down
};

// A PNG file's pixels as RGBA; none when it cannot be read.
std::optional<RgbaPicture> ReadPng(const std::filesystem::path& file);

} // namespace engine::testing
