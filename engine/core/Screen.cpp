/*
 * Holds the drawing surface size in two process-wide integers that SetSize keeps at 1 or more.
 */
#include "engine/core/Screen.h"

namespace engine {

namespace {
int g_width = 1080;
int g_height = 1920;
} // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

} // namespace engine
