#pragma once

#include "engine/math/Color.h"

#include <string>

namespace engine {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    // Absolute font size in canvas units from a size tag; 0 when none applies.
    float size = 0;

    // The size to draw at, given the text's own font size.
    float SizeOr(float baseSize) const { return size > 0 ? size : baseSize; }

    bool operator==(const TextRun&) const = default;
};

} // namespace engine
