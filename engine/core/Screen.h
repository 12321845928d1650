#pragma once

namespace engine {

// Size of the drawing surface in pixels. Headless runs use a portrait phone screen.
// Screen coordinates have their origin at the bottom-left corner, y up.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

} // namespace engine
