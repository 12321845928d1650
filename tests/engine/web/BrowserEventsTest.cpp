/*
 * Checks the translation of browser pointer, touch and key reports into the engine's input events.
 * Reports go into a BrowserEvents set up by Phone; they are then either drained and compared one
 * by one, or fed through FeedSource into a real Input that is sampled frame by frame. Much of the
 * testing concerns held state: repeated presses, releases without a press and reports arriving
 * after a release of everything must add no events. The last test covers the separate mapping from
 * key code strings to keys.
 */
#include "engine/web/BrowserEvents.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// A canvas laid out at 360 x 640 CSS pixels on a screen of scale 2.
BrowserEvents Phone() {
    // Positions are doubled and flipped to y up: a CSS point (x, y) becomes (2x, 2 * (640 - y)),
    // so (100, 600) turns into (200, 80). The expected positions below follow from this.
    BrowserEvents events;
    events.SetSizes(360, 640, {720, 1280});
    return events;
}

// Polling empties the queue, so a second call returns only what was reported in between. What is
// held down survives it.
std::vector<InputEvent> Drain(BrowserEvents& events) {
    std::vector<InputEvent> out;
    events.Poll(out);
    return out;
}

// Fields left out are still compared: a mouse event must carry touch id 0 and Key::Unknown, and a
// touch event Key::Unknown.
struct Expected {
    Kind kind;
    Vec2 position{};
    int touchId = 0;
    Key key = Key::Unknown;
};

void ExpectEvents(const std::vector<InputEvent>& got, const std::vector<Expected>& wanted,
                  const char* what) {
    // A wrong count leaves this helper at once, which keeps the loop from indexing past the
    // shorter list. The calling test itself goes on.
    ASSERT_EQ(got.size(), wanted.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, wanted[i].kind) << what << ", event " << i;
        EXPECT_FLOAT_EQ(got[i].position.x, wanted[i].position.x) << what << ", event " << i;
        EXPECT_FLOAT_EQ(got[i].position.y, wanted[i].position.y) << what << ", event " << i;
        EXPECT_EQ(got[i].touchId, wanted[i].touchId) << what << ", event " << i;
        EXPECT_EQ(got[i].key, wanted[i].key) << what << ", event " << i;
    }
}

// The events go through the engine's own Input, as a frame samples them.
class FeedSource : public InputSource {
public:
    explicit FeedSource(BrowserEvents& events) : events_(events) {}
    void Poll(std::vector<InputEvent>& out) override { events_.Poll(out); }

private:
    // Only a reference is kept, so the BrowserEvents has to outlive this source, and the source
    // has to outlive its use by the Input. The test declares them in that order.
    BrowserEvents& events_;
};

TEST(BrowserEventsTest, AFingerDragsThePrimaryPointerAndASecondOneDoesNotTakeIt) {
    BrowserEvents events = Phone();
    FeedSource source(events);
    Input input;
    input.SetSource(&source);

    events.TouchStarted(7, 100, 600); // CSS pixels, y down
    input.Sample();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vec2{200, 80}));

    // The second finger has the lower id, so the checks below show that the finger that came first
    // leads, not the one with the smallest id.
    events.TouchStarted(3, 300, 100);
    events.TouchMoved(7, 150, 500);
    events.TouchMoved(3, 300, 100); // listed again, but it did not move
    input.Sample();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{300, 280})) << "the first finger leads";
    EXPECT_EQ(input.TouchCount(), 2);

    // The first finger is taken over by the browser (a cancel ends it like a lift).
    events.TouchEnded(7, 160, 480);
    input.Sample();
    // The pointer goes up although finger 3 is still down: the remaining finger does not inherit
    // it. The position is the one given with the end, (160, 480) in CSS pixels.
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), (Vec2{320, 320}));
    events.TouchEnded(3, 300, 100);
    input.Sample();
    // This frame brings no new events, so the checks below see the state after the lift has been
    // dealt with.
    input.Sample();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.PointerHeld());
}

TEST(BrowserEventsTest, TouchesAreReportedOnlyForFingersThatAreDown) {
    BrowserEvents events = Phone();
    events.TouchMoved(1, 10, 10); // never started here (it began outside the canvas)
    events.TouchEnded(1, 10, 10);
    events.TouchStarted(2, 0, 0);
    // The old touch is closed first, at its last known place (0, 0), which is (0, 1280) on screen,
    // and only then does the new one begin. Begins and ends thus stay paired for one id.
    events.TouchStarted(2, 50, 50); // the same id again: its end never came
    events.TouchEnded(2, 60, 60);
    events.TouchEnded(2, 60, 60);
    events.TouchCanceled(3, 10, 10); // never started here either
    events.TouchStarted(3, 20, 20);
    events.TouchCanceled(3, 30, 30); // the system took it: a cancel, not a lift
    // The cancel has already ended touch 3, so this end and the move after it add nothing. Eleven
    // reports come down to six events.
    events.TouchEnded(3, 30, 30);
    events.TouchMoved(3, 40, 40);
    ExpectEvents(Drain(events),
                 {{Kind::TouchBegin, {0, 1280}, 2},
                  {Kind::TouchEnd, {0, 1280}, 2},
                  {Kind::TouchBegin, {100, 1180}, 2},
                  {Kind::TouchEnd, {120, 1160}, 2},
                  {Kind::TouchBegin, {40, 1240}, 3},
                  {Kind::TouchCancel, {60, 1220}, 3}},
                 "stray touches");
    EXPECT_EQ(events.TouchesHeld(), 0);
}

TEST(BrowserEventsTest, AMouseDragThatLeavesTheCanvasEndsWhereItIsReleased) {
    BrowserEvents events = Phone();
    events.MouseUp(10, 10); // a press that began elsewhere on the page
    events.MouseMoved(10, 10);
    events.MouseDown(10, 10);
    events.MouseDown(10, 10); // one press
    // A move to the place where the mouse already is gets dropped, which leaves one MouseMove
    // before the press and one after it.
    events.MouseMoved(10, 10);
    // Positions are not clamped to the canvas: (-30, 700) becomes (-60, 2 * (640 - 700)) = (-60,
    // -120). The release keeps its own position and sends no extra move.
    events.MouseMoved(-30, 700); // off the canvas, down and to the left
    events.MouseUp(-40, 720);
    events.MouseUp(-40, 720);
    ExpectEvents(Drain(events),
                 {{Kind::MouseMove, {20, 1260}},
                  {Kind::MouseDown, {20, 1260}},
                  {Kind::MouseMove, {-60, -120}},
                  {Kind::MouseUp, {-80, -160}}},
                 "mouse drag");
    EXPECT_FALSE(events.MouseHeld());
    EXPECT_TRUE(Drain(events).empty()) << "polled events are gone";
}

TEST(BrowserEventsTest, ReleasingAllLetsGoOfEverythingOnceAndLaterPressesWork) {
    BrowserEvents events = Phone();
    events.MouseDown(10, 20);
    events.TouchStarted(4, 100, 100);
    events.TouchStarted(5, 200, 200);
    events.TouchMoved(5, 210, 200);
    events.KeyChanged(Key::S, true);
    events.KeyChanged(Key::S, true); // auto-repeat
    events.KeyChanged(Key::Unknown, true);
    events.KeyChanged(Key::Space, true);
    // One mouse press, two touch starts, one touch move and two key presses. The repeated S and
    // the unknown key are not among them.
    ASSERT_EQ(Drain(events).size(), 6u);

    // Held things are let go at their last known positions, the mouse first, then touches, then
    // keys. Touch 5 therefore ends at (420, 880), from its move to (210, 200), and not from where
    // it started. Touches end as cancels, not as lifts.
    events.ReleaseAll();
    // What the browser reports of those presses afterwards is not sent again.
    events.MouseMoved(10, 30);
    // The button is no longer held, so this release is dropped, while the plain move before it
    // still goes through. Key events carry the mouse position of their moment, (20, 1240) here and
    // (20, 1220) after that move.
    events.MouseUp(10, 30);
    events.TouchMoved(4, 120, 100);
    events.TouchEnded(4, 120, 100);
    events.TouchEnded(5, 210, 200);
    events.KeyChanged(Key::S, false);
    events.KeyChanged(Key::Space, false);
    ExpectEvents(Drain(events),
                 {{Kind::MouseUp, {20, 1240}},
                  {Kind::TouchCancel, {200, 1080}, 4},
                  {Kind::TouchCancel, {420, 880}, 5},
                  {Kind::KeyUp, {20, 1240}, 0, Key::S},
                  {Kind::KeyUp, {20, 1240}, 0, Key::Space},
                  {Kind::MouseMove, {20, 1220}}},
                 "released");
    EXPECT_FALSE(events.MouseHeld());
    EXPECT_EQ(events.TouchesHeld(), 0);

    events.ReleaseAll();
    EXPECT_TRUE(Drain(events).empty()) << "nothing left to release";
    // Touch id 4 and the S key were both released above; a fresh press of either has to count as
    // new, not as a repeat.
    events.TouchStarted(4, 0, 640);
    events.KeyChanged(Key::S, true);
    ExpectEvents(Drain(events),
                 {{Kind::TouchBegin, {0, 0}, 4}, {Kind::KeyDown, {20, 1220}, 0, Key::S}},
                 "pressed again");
}

TEST(BrowserEventsTest, KeyCodesNameTheKeysPlace) {
    struct Case {
        std::string_view code;
        Key expected;
    };
    // Matching is exact and case-sensitive: "Keya" and "space" are refused, and so is "F01" with
    // its leading zero. Numpad digits and Enter share the keys of the main block, and function
    // keys stop at F12.
    for (const Case& c : {
             Case{"KeyA", Key::A},
             Case{"KeyS", Key::S},
             Case{"KeyZ", Key::Z},
             Case{"Digit0", Key::Digit0},
             Case{"Digit9", Key::Digit9},
             Case{"Numpad7", Key::Digit7},
             Case{"NumpadEnter", Key::Enter},
             Case{"Enter", Key::Enter},
             Case{"Space", Key::Space},
             Case{"Escape", Key::Escape},
             Case{"Backspace", Key::Backspace},
             Case{"Tab", Key::Tab},
             Case{"ArrowLeft", Key::Left},
             Case{"ArrowRight", Key::Right},
             Case{"ArrowUp", Key::Up},
             Case{"ArrowDown", Key::Down},
             Case{"F1", Key::F1},
             Case{"F10", Key::F10},
             Case{"F12", Key::F12},
             // Not keys the engine names.
             Case{"F13", Key::Unknown},
             Case{"F0", Key::Unknown},
             Case{"F01", Key::Unknown},
             Case{"F", Key::Unknown},
             Case{"Fn", Key::Unknown},
             Case{"Key", Key::Unknown},
             Case{"Keya", Key::Unknown},
             Case{"KeyAB", Key::Unknown},
             Case{"Digit10", Key::Unknown},
             Case{"NumpadAdd", Key::Unknown},
             Case{"ShiftLeft", Key::Unknown},
             Case{"space", Key::Unknown},
             Case{"", Key::Unknown},
         }) {
        EXPECT_EQ(KeyFromCode(c.code), c.expected) << "\"" << c.code << "\"";
    }
}

} // namespace
} // namespace engine
