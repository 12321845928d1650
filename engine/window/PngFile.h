#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes `rgba` (rows from the top down, 4 bytes a pixel) as a PNG file. The file is written
// under a temporary name beside `path` and renamed to it once complete, so `path` holds either
// what it held before or the whole picture. False, with the reason in `error` (naming the
// path), when it cannot be written; nothing is left behind then.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);

} // namespace engine
