/*
 * Feeds WindowInput the sizes, cursor, button, key and focus changes a window would report, and
 * checks the events that Poll hands out. Sizes come first, because cursor positions are turned
 * into framebuffer pixels with them. The input remembers what is held, which lets it drop repeated
 * presses and late releases. The last test covers the separate table from GLFW key codes to the
 * engine's keys.
 */
#include "engine/window/WindowInput.h"
#include "engine/window/GlfwWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Polling also empties the queue, so each call returns only what happened since the one before.
std::vector<InputEvent> Drain(WindowInput& input) {
    std::vector<InputEvent> events;
    input.Poll(events);
    return events;
}

TEST(WindowInputTest, CursorPositionsBecomeFramebufferPixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        int windowW, windowH, framebufferW, framebufferH;
        double x, y;
        Vec2 expected;
    };
    // Each axis is scaled by framebuffer over window size, then y is flipped. For the
    // double-density screen, y = 1920 - 200 * 1920 / 960 = 1520. With unequal scales, x = 200 *
    // 800 / 400 = 400 and y = 450 - 100 * 450 / 300 = 300. Positions outside the window are not
    // clamped.
    for (const Case& c : {
             Case{"same size: y flips", 540, 960, 540, 960, 10, 0, {10, 960}},
             Case{"bottom-right corner", 540, 960, 540, 960, 540, 960, {540, 0}},
             Case{"double-density screen", 540, 960, 1080, 1920, 100, 200, {200, 1520}},
             Case{"scales differ each way", 400, 300, 800, 450, 200, 100, {400, 300}},
             Case{"dragged past the left edge", 540, 960, 540, 960, -20, 480, {-20, 480}},
             // A minimised window reports zeros: the last real sizes stay.
             Case{"minimised", 0, 0, 0, 0, 10, 0, {10, 1920}},
         }) {
        WindowInput input;
        // These sizes matter only to the minimised case, the others replace them. Their height of
        // 1920 is why that case expects y = 1920 rather than 960.
        input.SetSizes(540, 960, 540, 1920);
        input.SetSizes(c.windowW, c.windowH, c.framebufferW, c.framebufferH);
        const Vec2 p = input.ToScreen(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.name;
    }
}

TEST(WindowInputTest, TheLeftButtonPressesMovesAndReleasesWhereTheCursorIs) {
    WindowInput input;
    input.SetSizes(100, 200, 100, 200);
    input.CursorMoved(10, 20);
    input.MouseButton(true, 10, 20);
    input.MouseButton(true, 10, 20); // a repeated press is one press
    input.CursorMoved(30, 40);
    input.MouseButton(false, 30, 40);
    const std::vector<InputEvent> events = Drain(input);
    // Five calls make four events, as the second press adds none.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::MouseMove);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::MouseDown);
    // 200 - 20 = 180 from the bottom; the release below gives 200 - 40 = 160.
    EXPECT_FLOAT_EQ(events[1].position.y, 180);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::MouseMove);
    EXPECT_EQ(events[3].kind, InputEvent::Kind::MouseUp);
    EXPECT_FLOAT_EQ(events[3].position.x, 30);
    EXPECT_FLOAT_EQ(events[3].position.y, 160);
    EXPECT_TRUE(Drain(input).empty()) << "polled events are gone";
}

TEST(WindowInputTest, LosingFocusReleasesWhatIsHeldOnce) {
    WindowInput input;
    input.SetSizes(100, 100, 100, 100);
    input.MouseButton(true, 50, 50);
    input.KeyChanged(Key::R, true);
    input.KeyChanged(Key::R, true); // auto-repeat
    input.KeyChanged(Key::Space, true);
    input.KeyChanged(Key::Unknown, true);
    // The button, R and Space. The auto-repeat and the unknown key add nothing. Draining here also
    // leaves the queue empty for the events that losing focus makes.
    ASSERT_EQ(Drain(input).size(), 3u);

    input.FocusLost();
    // The platform sends its own releases afterwards; they are not sent twice.
    input.MouseButton(false, 70, 70);
    input.KeyChanged(Key::R, false);
    input.KeyChanged(Key::Space, false);
    const std::vector<InputEvent> events = Drain(input);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::MouseUp);
    // The release carries the position of the press, the last one known when focus went, and not
    // the 70 that arrives later.
    EXPECT_FLOAT_EQ(events[0].position.x, 50);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(events[1].key, Key::R);
    EXPECT_EQ(events[2].key, Key::Space);
    EXPECT_FALSE(input.MouseHeld());

    // And the next press is a press again.
    input.KeyChanged(Key::R, true);
    // Had R still counted as held, this press would be dropped as a repeat.
    ASSERT_EQ(Drain(input).size(), 1u);
}

TEST(WindowInputTest, KeysMapToTheEnginesKeys) {
    // Two GLFW keys may share one engine key, as both Enter keys do. Letters, digits and function
    // keys are tried at the ends of their ranges, with F13 just past the last. Keys the engine has
    // no name for become Unknown, which KeyChanged ignores.
    const std::pair<int, Key> cases[] = {
        {GLFW_KEY_A, Key::A},
        {GLFW_KEY_R, Key::R},
        {GLFW_KEY_Z, Key::Z},
        {GLFW_KEY_0, Key::Digit0},
        {GLFW_KEY_9, Key::Digit9},
        {GLFW_KEY_KP_5, Key::Digit5},
        {GLFW_KEY_SPACE, Key::Space},
        {GLFW_KEY_ENTER, Key::Enter},
        {GLFW_KEY_KP_ENTER, Key::Enter},
        {GLFW_KEY_ESCAPE, Key::Escape},
        {GLFW_KEY_BACKSPACE, Key::Backspace},
        {GLFW_KEY_TAB, Key::Tab},
        {GLFW_KEY_LEFT, Key::Left},
        {GLFW_KEY_RIGHT, Key::Right},
        {GLFW_KEY_UP, Key::Up},
        {GLFW_KEY_DOWN, Key::Down},
        {GLFW_KEY_F1, Key::F1},
        {GLFW_KEY_F12, Key::F12},
        {GLFW_KEY_F13, Key::Unknown},
        {GLFW_KEY_LEFT_SHIFT, Key::Unknown},
        {GLFW_KEY_UNKNOWN, Key::Unknown},
    };
    for (const auto& [glfw, key] : cases)
        EXPECT_EQ(GlfwWindow::KeyFromGlfw(glfw), key) << "GLFW key " << glfw;
}

} // namespace
} // namespace engine
