#pragma once

#include <cstdint>
#include <vector>

namespace engine::window_png {

// RGBA rows from the top down to PNG bytes; false when the encoder fails.
bool EncodeRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& png);

} // namespace engine::window_png
