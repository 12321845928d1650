#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::font_png {

// Decodes a PNG into one 8-bit grey channel (colour images are converted). Refuses images
// wider or taller than `maxSide` before decoding them. False with the reason in `error`.
bool DecodeGrey(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                std::vector<std::uint8_t>& pixels, std::string& error);

// Encodes 8-bit grey pixels (row 0 on top) as a PNG; the same input gives the same bytes.
// Only in pb_engine_font_baker (the desktop tool's library).
std::vector<std::uint8_t> EncodeGrey(const std::vector<std::uint8_t>& pixels, int width,
                                     int height);

} // namespace engine::font_png
