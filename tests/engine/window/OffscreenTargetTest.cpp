/*
 * Draws into an offscreen target through a real OpenGL ES 3 context and checks the bytes read
 * back, then checks the refusals of an oversized target and of a second window. Each test first
 * opens its own hidden window, since GL calls need a current context, and holds it to the end.
 * Failures come back as an empty pointer with the reason in a string.
 */
#include "engine/window/OffscreenTarget.h"
#include "engine/window/GlfwWindow.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// A hidden window for its context; these tests run under a virtual display.
std::unique_ptr<GlfwWindow> HiddenWindow() {
    WindowSettings settings;
    settings.visible = false;
    settings.width = settings.height = 64;
    settings.drivesScreen = false;
    std::string error;
    std::unique_ptr<GlfwWindow> window = GlfwWindow::Open(settings, error);
    // A fatal assertion cannot be used in a function that returns a value, so callers assert on
    // the returned pointer themselves.
    EXPECT_TRUE(window) << error;
    return window;
}

// Four bytes per pixel, with y counted from the top row. In a picture 32 wide, (7, 12) starts at
// byte (12 * 32 + 7) * 4 = 1564. Nothing checks the range, so the caller asserts the size of the
// picture first.
std::vector<std::uint8_t> Pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const auto* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(OffscreenTargetTest, ReadsWhatWasDrawnWithTheTopRowFirst) {
    auto window = HiddenWindow();
    ASSERT_TRUE(window);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(window->GlVersion().rfind("OpenGL ES 3", 0), 0u) << window->GlVersion();

    // Without and with multisampling the same pixels are expected, as the edges of the rectangle
    // fall on whole pixels.
    for (int samples : {0, 4}) {
        std::string error;
        auto target = OffscreenTarget::Create(32, 16, samples, error);
        ASSERT_TRUE(target) << error;
        target->Bind();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The bottom four rows and the left eight columns of the graphics API's picture.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 8, 4);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor test is context state and would outlive this pass: left on, it would confine
        // the next pass's blue clear to the 8 x 4 rectangle.
        glDisable(GL_SCISSOR_TEST);

        const std::vector<std::uint8_t> rgba = target->ReadPixels();
        ASSERT_EQ(rgba.size(), 32u * 16u * 4u);
        const std::vector<std::uint8_t> red{255, 0, 0, 255}, blue{0, 0, 255, 255};
        // GL counts rows from the bottom, so its rows 0 to 3 are rows 12 to 15 here. (7, 12) is
        // the inner corner of the red area; (8, 15) and (0, 11) lie one pixel outside it.
        EXPECT_EQ(Pixel(rgba, 32, 0, 15), red) << samples << " samples: the bottom-left";
        EXPECT_EQ(Pixel(rgba, 32, 7, 12), red) << samples;
        EXPECT_EQ(Pixel(rgba, 32, 8, 15), blue) << samples;
        EXPECT_EQ(Pixel(rgba, 32, 0, 11), blue) << samples;
        EXPECT_EQ(Pixel(rgba, 32, 0, 0), blue) << samples << " samples: the top-left";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST(OffscreenTargetTest, RefusesASizeTheDriverCannotDraw) {
    auto window = HiddenWindow();
    ASSERT_TRUE(window);
    // Asking the driver for its limit keeps the test independent of the machine: one pixel more
    // must be refused.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    std::string error;
    EXPECT_FALSE(OffscreenTarget::Create(largest + 1, 16, 4, error));
    EXPECT_NE(error.find("cannot draw " + std::to_string(largest + 1) + " x 16 pixels (at most " +
                         std::to_string(largest)),
              std::string::npos)
        << error;
}

TEST(OffscreenTargetTest, OneWindowAtATime) {
    auto window = HiddenWindow();
    ASSERT_TRUE(window);
    std::string error;
    EXPECT_FALSE(GlfwWindow::Open(WindowSettings{}, error));
    EXPECT_EQ(error, "a window is already open");
}

} // namespace
} // namespace engine
