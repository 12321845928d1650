/*
 * Scripts pointer presses, moves and releases, runs frames, and checks which button is clicked,
 * which slider follows the pointer and whether the pointer counts as over the interface. A press
 * picks the topmost target under the pointer and remembers it; a release clicks just when it lands
 * on that same button. The table-driven suites build a small layout, apply one change and compare
 * the outcome. The last suite also counts hit tests, because a resting pointer must be looked at
 * again when the interface changes and left alone when it does not.
 */
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

using testing::PrintTo; // cases print by name

using ::testing::ElementsAre;
using testing::UiFixture;

// Shared base for tests that need one canvas. It is made in the constructor, so it exists before
// the test body runs. The suites with case tables derive from UiFixture directly and make their
// own canvases.
class InterfaceInputTest : public UiFixture {
protected:
    InterfaceInputTest() : canvas(NewCanvas()) {}

    Canvas* canvas;
    int clicks = 0;
};

TEST_F(InterfaceInputTest, PressAndReleaseOverAButtonClicksOnce) {
    Button* button = NewButton("ok", canvas->Owner(), {}, {200, 100}, clicks);
    Press(At());
    // The press alone does not click; it just records the button that the release will be compared
    // with.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.PressedButton(), button);
    EXPECT_TRUE(InterfaceInput::IsPointerOverInterface());
    // Within the half size of 100 by 50, so the pointer wanders but stays on the button.
    Move(At({80, 40}));
    Release(At({80, 40}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.PressedButton(), nullptr);
    // Further frames without events must not repeat the click.
    runtime.Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InterfaceInputTest, TapsWithinOneFrameCount) {
    NewButton("ok", canvas->Owner(), {}, {200, 100}, clicks);
    Tap(At());
    EXPECT_EQ(clicks, 1);

    // A quick second tap whose press lands in the frame of the first one's release.
    Press(At());
    // Both events are queued before one step. The release has to finish the first press and click
    // before the new press replaces it; looking just at the state at the end of the frame would
    // lose a click.
    script.Release(At());
    script.Press(At());
    runtime.Step();
    EXPECT_EQ(clicks, 2);
    Release(At());
    EXPECT_EQ(clicks, 3);
}

TEST_F(InterfaceInputTest, OnlyAReleaseStillOverTheButtonClicks) {
    NewButton("ok", canvas->Owner(), {}, {200, 100}, clicks);
    Press(At());
    // The button reaches 100 px from the centre, so 300 is well outside.
    Move(At({300, 0}));
    Release(At({300, 0}));
    EXPECT_EQ(clicks, 0);

    Press(At());
    // Leaving the button does not cancel the press. Coming back before the release still gives a
    // click.
    Move(At({300, 0}));
    Move(At({-90, 0}));
    Release(At({-90, 0}));
    EXPECT_EQ(clicks, 1);

    // Pressed on one button and released on another: neither.
    int otherClicks = 0;
    NewButton("other", canvas->Owner(), {0, 400}, {200, 100}, otherClicks);
    Press(At());
    Release(At({0, 400}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(InterfaceInputTest, AReleaseOverWhatTheButtonHoldsClicksIt) {
    Button* button = NewButton("icon button", canvas->Owner(), {}, {100, 100}, clicks);
    // The icon reaches 150 px from the centre, the button just 50. The pointer hits the image, and
    // the press goes up to the button that holds it.
    NewRect("big icon", button->Owner(), {}, {300, 300})->AddComponent<Image>();
    Tap(At({120, 120})); // outside the button's own rect, inside its icon
    EXPECT_EQ(clicks, 1);
}

// Two buttons over the same spot: the one drawn on top takes the tap.
struct OverlapCase {
    const char* name;
    // Builds the two buttons and returns {bottom, top}.
    std::function<std::pair<Button*, Button*>(UiFixture& f, int& bottom, int& top)> build;
};

// The case builders are free lambdas that get the fixture by reference. Making these helpers
// public here lets them be called from outside the class.
class Overlaps : public UiFixture, public ::testing::WithParamInterface<OverlapCase> {
public:
    using UiFixture::NewButton;
    using UiFixture::NewCanvas;
    using UiFixture::NewRect;
};

// The cast holds because OnlyTheTopButtonClicks passes itself as the fixture. Any other kind of
// UiFixture must not be handed to these two helpers.
Button* ButtonIn(UiFixture& f, SceneObject& parent, int& clicks) {
    return static_cast<Overlaps&>(f).NewButton("button", parent, {}, {200, 200}, clicks);
}
Canvas* CanvasOf(UiFixture& f, int sortOrder) {
    return static_cast<Overlaps&>(f).NewCanvas("canvas", sortOrder);
}

const OverlapCase kOverlapCases[] = {
    {"LaterSiblingOverEarlier",
     [](UiFixture& f, int& bottom, int& top) {
         // Siblings are drawn in order, so the second button covers the first.
         Canvas* c = CanvasOf(f, 0);
         Button* b = ButtonIn(f, c->Owner(), bottom);
         return std::pair{b, ButtonIn(f, c->Owner(), top)};
     }},
    {"ChildOverParent",
     [](UiFixture& f, int& bottom, int& top) {
         Canvas* c = CanvasOf(f, 0);
         Button* parent = ButtonIn(f, c->Owner(), bottom);
         return std::pair{parent, ButtonIn(f, parent->Owner(), top)};
     }},
    {"MovedToTheEndOfItsSiblings",
     [](UiFixture& f, int& bottom, int& top) {
         Canvas* c = CanvasOf(f, 0);
         // Counted as the top one although it is made first: the move to index 1 below puts it
         // last of the two, and sibling order decides rather than creation order.
         Button* first = ButtonIn(f, c->Owner(), top);
         Button* second = ButtonIn(f, c->Owner(), bottom);
         first->GetTransform().SetSiblingIndex(1);
         return std::pair{second, first};
     }},
    {"LaterBranchOverEarlierBranchsChild",
     [](UiFixture& f, int& bottom, int& top) {
         Canvas* c = CanvasOf(f, 0);
         // The first button sits one level deeper, yet the later branch is drawn after it. Depth
         // alone does not put a button on top.
         SceneObject* left = static_cast<Overlaps&>(f).NewRect("left", c->Owner(), {}, {10, 10});
         Button* deep = ButtonIn(f, *left, bottom);
         return std::pair{deep, ButtonIn(f, c->Owner(), top)};
     }},
    {"HigherSortOrderOverLaterCanvas",
     [](UiFixture& f, int& bottom, int& top) {
         // The canvas with order 5 is made first, so a rule that looked just at creation order
         // would pick the wrong button.
         Button* t = ButtonIn(f, CanvasOf(f, 5)->Owner(), top);
         return std::pair{ButtonIn(f, CanvasOf(f, 0)->Owner(), bottom), t};
     }},
    {"LaterCanvasOfTheSameSortOrder",
     [](UiFixture& f, int& bottom, int& top) {
         // With equal sort orders the later canvas wins.
         Button* b = ButtonIn(f, CanvasOf(f, 2)->Owner(), bottom);
         return std::pair{b, ButtonIn(f, CanvasOf(f, 2)->Owner(), top)};
     }},
};

TEST_P(Overlaps, OnlyTheTopButtonClicks) {
    int bottom = 0, top = 0;
    GetParam().build(*this, bottom, top);
    // Both buttons lie under the centre, so a tap there has to choose between them.
    Tap(At());
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 0);
}

INSTANTIATE_TEST_SUITE_P(InterfaceInput, Overlaps, ::testing::ValuesIn(kOverlapCases),
                         testing::CaseName());

// A button on a higher canvas, inside a panel with a group, over a button on a lower one.
struct CoverCase {
    const char* name;
    std::function<void(Canvas& upper, GroupTransparency& group, Button& top)> change;
    // Zero for both means that the top button swallowed the tap without reacting to it.
    int bottomClicks, topClicks;
    bool overInterface;
};

// Switching the top button, its object or its canvas off lets the pointer through to the lower
// button, while making it not interactable keeps it in the way. In each case some button still
// receives the pointer, so the last field is true throughout.
const CoverCase kCoverCases[] = {
    {"AsBuilt", [](Canvas&, GroupTransparency&, Button&) {}, 0, 1, true},
    {"TopObjectInactive",
     [](Canvas&, GroupTransparency&, Button& b) { b.Owner().SetActive(false); }, 1, 0, true},
    {"TopButtonDisabled", [](Canvas&, GroupTransparency&, Button& b) { b.SetEnabled(false); }, 1, 0,
     true},
    {"UpperCanvasDisabled", [](Canvas& c, GroupTransparency&, Button&) { c.SetEnabled(false); }, 1,
     0, true},
    {"TopNotInteractableStillBlocks",
     [](Canvas&, GroupTransparency&, Button& b) { b.interactable = false; }, 0, 0, true},
    {"GroupNotInteractableStillBlocks",
     [](Canvas&, GroupTransparency& g, Button&) { g.interactable = false; }, 0, 0, true},
    {"GroupLetsThePointerThrough",
     [](Canvas&, GroupTransparency& g, Button&) { g.blocksPointer = false; }, 1, 0, true},
    {"DisabledGroupHasNoSay",
     [](Canvas&, GroupTransparency& g, Button&) {
         // Both flags would change the result if they counted. With the component itself disabled
         // they are ignored, and the outcome is that of the unchanged layout.
         g.interactable = false;
         g.blocksPointer = false;
         g.SetEnabled(false);
     },
     0, 1, true},
    {"TransparentGroupStillTakesThePointer",
     [](Canvas&, GroupTransparency& g, Button&) { g.alpha = 0; }, 0, 1, true},
};

class Covers : public UiFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Covers, WhatTheTopButtonLetsThrough) {
    const CoverCase& c = GetParam();
    Canvas* lower = NewCanvas("lower", 0);
    Canvas* upper = NewCanvas("upper", 1);
    int bottom = 0, top = 0;
    NewButton("bottom", lower->Owner(), {}, {200, 200}, bottom);
    // The panel has a rect and a group but nothing that takes the pointer, so it does not block
    // the lower button by itself.
    SceneObject* panel = NewRect("panel", upper->Owner(), {}, {600, 600});
    auto* group = panel->AddComponent<GroupTransparency>();
    Button* topButton = NewButton("top", *panel, {}, {200, 200}, top);

    c.change(*upper, *group, *topButton);
    Tap(At());
    EXPECT_EQ(bottom, c.bottomClicks);
    EXPECT_EQ(top, c.topClicks);
    EXPECT_EQ(InterfaceInput::IsPointerOverInterface(), c.overInterface);
}

INSTANTIATE_TEST_SUITE_P(InterfaceInput, Covers, ::testing::ValuesIn(kCoverCases),
                         testing::CaseName());

TEST_F(InterfaceInputTest, ADialogBackdropBlocksTheButtonsBelowIt) {
    NewButton("play", canvas->Owner(), {}, {200, 100}, clicks);
    SceneObject* dialog = scene().CreateObject("dialog", &canvas->GetTransform());
    dialog->AddComponent<UiRect>()->Stretch();
    Image* backdrop = NewBackdrop("backdrop", *dialog);
    backdrop->color = {0, 0, 0, 0.5f};
    int closes = 0;
    // Added after the backdrop and so drawn over it, which keeps it reachable while the backdrop
    // covers what lies below.
    NewButton("close", *dialog, {0, 500}, {100, 100}, closes);

    Tap(At());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(InterfaceInput::IsPointerOverInterface());
    Tap(At({0, 500}));
    EXPECT_EQ(closes, 1);

    // The backdrop is still there and still drawn, but the pointer now passes through it to the
    // button under the dialog.
    backdrop->raycastTarget = false;
    Tap(At());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InterfaceInputTest, ButtonChangedBetweenPressAndReleaseIsNotClicked) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Button&)> change;
        bool stepBetween; // let the change settle in a frame of its own
    };
    // A plain Destroy takes effect at the end of a frame, so those cases get a frame in between.
    // The others apply at once, and the release itself is the first to meet the change.
    const Case cases[] = {
        {"Destroyed", [](Scene& s, Button& b) { s.Destroy(&b.Owner()); }, true},
        {"DestroyedAtOnce", [](Scene& s, Button& b) { s.DestroyImmediate(&b.Owner()); }, false},
        {"ComponentDestroyed", [](Scene& s, Button& b) { s.Destroy(&b); }, true},
        {"MadeNotInteractable", [](Scene&, Button& b) { b.interactable = false; }, false},
        {"Deactivated", [](Scene&, Button& b) { b.Owner().SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pressed = 0, below = 0;
        // Each case gets a layer of its own, removed at the end of the loop, so that buttons of
        // one case cannot catch the pointer in the next.
        SceneObject* layer = scene().CreateObject(c.name, &canvas->GetTransform());
        layer->AddComponent<UiRect>()->Stretch();
        // Lies under the same spot. Once the pressed button is gone the release may land here, but
        // the press did not start on it, so it must not click either.
        NewButton("below", *layer, {}, {200, 200}, below);
        Button* button = NewButton("pressed", *layer, {}, {200, 200}, pressed);
        Press(At());
        ASSERT_EQ(ui.PressedButton(), button);
        c.change(scene(), *button);
        if (c.stepBetween)
            runtime.Step();
        Release(At());
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(below, 0);
        // The remembered press is dropped in each case, including those where the button no longer
        // exists.
        EXPECT_EQ(ui.PressedButton(), nullptr);
        scene().Destroy(layer);
        runtime.Step();
    }
}

TEST_F(InterfaceInputTest, AButtonDestroyedByItsOwnClickLetsTheOtherListenersRun) {
    Button* button = NewButton("once", canvas->Owner(), {}, {200, 100}, clicks);
    // Destroys the button while its own listeners are still being called. The list has to survive
    // that, or the listener added next would not run.
    button->onClick.AddListener([this, button] { scene().DestroyImmediate(&button->Owner()); });
    button->onClick.AddListener([this] { ++clicks; });
    Tap(At());
    // One from the counter that NewButton adds and one from the last listener.
    EXPECT_EQ(clicks, 2);
    Tap(At());
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(InterfaceInput::IsPointerOverInterface());
}

// A component destroyed at once leaves an empty slot on its object until the end of the frame,
// and the pointer may look at that object again within the same frame.
TEST_F(InterfaceInputTest, ComponentsDestroyedAtOnceAreSteppedOverWithinTheFrame) {
    Button* button = NewButton("ok", canvas->Owner(), {}, {200, 100}, clicks);
    // Later in drawing order, so every look at the canvas passes it first.
    SceneObject* caption = NewRect("caption", canvas->Owner(), {0, 300}, {400, 100});
    // Held as a handle and looked up inside the listener, because the listener runs for both
    // clicks and the first one already destroys the text.
    const Handle<Text> label = caption->AddComponent<Text>();
    caption->AddComponent<Image>();
    button->onClick.AddListener([this, label] { scene().DestroyImmediate(label.Get()); });

    // Released and pressed again within one frame: the click, then a fresh look for the press.
    Press(At());
    // The release runs the click, which empties a slot on the caption. The press in the same frame
    // then searches the canvas again and passes the caption before it reaches the button.
    script.Release(At());
    script.Press(At());
    runtime.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.PressedButton(), button);
    Release(At());
    EXPECT_EQ(clicks, 2);

    // Asked from game code, right after a destruction.
    scene().DestroyImmediate(caption->GetComponent<Image>());
    // The caption has now lost both its text and its image, so nothing is hit at its place. The
    // search has to step over the empty slots and still find the button elsewhere.
    EXPECT_EQ(ui.Raycast(scene(), At({0, 300})), nullptr);
    EXPECT_EQ(ui.Raycast(scene(), At()), &button->Owner());
}

TEST_F(InterfaceInputTest, ANestedCanvasIsALayerOfItsOwnThatFollowsTheGroupsAboveIt) {
    SceneObject* panel = NewRect("panel", canvas->Owner(), {-300, -300}, {200, 200});
    auto* group = panel->AddComponent<GroupTransparency>();
    // The panel sits 300 px off the centre in both directions and is just 200 px wide, so a button
    // laid out inside it could not be under the centre.
    Canvas* nested = NewCanvas("nested", 0, &panel->GetTransform());
    Button* button = NewButton("centre", nested->Owner(), {}, {100, 100}, clicks);
    // Laid out on the whole screen, not inside the panel.
    EXPECT_EQ(button->Owner().GetComponent<UiRect>()->ScreenRect(), (Rect{490, 910, 100, 100}));

    Tap(At());
    EXPECT_EQ(clicks, 1);
    // The group sits above the nested canvas, and its flags still reach the button across that
    // border. Nothing lies underneath, so the tap is lost.
    group->blocksPointer = false;
    Tap(At());
    EXPECT_EQ(clicks, 1);
    group->blocksPointer = true;
    group->interactable = false;
    Tap(At());
    EXPECT_EQ(clicks, 1);
    // Not interactable stops the click but not the hit: the pointer is still over the interface.
    EXPECT_TRUE(InterfaceInput::IsPointerOverInterface());
    // Put back so that the inactive panel is the sole reason for the missing click below.
    group->interactable = true;
    panel->SetActive(false);
    Tap(At());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(InterfaceInput::IsPointerOverInterface());
}

// Counts the frames in which components are run, to tell whether a frame was carried through.
class FrameCounter : public Component {
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

TEST_F(InterfaceInputTest, AThrowingClickListenerIsLoggedAndTheFrameGoesOn) {
    Button* button = NewButton("broken", canvas->Owner(), {}, {200, 100}, clicks);
    // Listeners run in the order added: the counter from NewButton, the failure, another.
    button->onClick.AddListener([] { throw std::runtime_error("click handler failed"); });
    button->onClick.AddListener([this] { ++clicks; });
    auto* counter = scene().CreateObject("counter")->AddComponent<FrameCounter>();

    Tap(At());
    // The counters before and after the failing listener have both run.
    EXPECT_EQ(clicks, 2);
    // The tap takes one frame, and the components still got their turn in it despite the
    // exception.
    EXPECT_EQ(counter->frames, 1);
    EXPECT_THAT(log.Of(LogType::Exception), ElementsAre("click handler failed"));
}

TEST_F(InterfaceInputTest, PointerOverInterfaceFollowsThePointerEveryFrame) {
    NewButton("ok", canvas->Owner(), {}, {200, 100}, clicks);
    NewRect("caption", canvas->Owner(), {0, 300}, {400, 100})->AddComponent<Text>();
    NewRect("decor", canvas->Owner(), {0, 600}, {400, 100})->AddComponent<Image>()->raycastTarget =
        false;

    struct Case {
        Vec2 at;
        bool over;
    };
    // Text and an image with raycastTarget off are visible but do not count as interface under the
    // pointer. The fourth point is near a corner of the button, within 100 by 50 of the centre;
    // the last is the corner of the screen, over nothing.
    const Case cases[] = {{At(), true},
                          {At({0, 300}), false},
                          {At({0, 600}), false},
                          {At({90, -40}), true},
                          {{0, 0}, false}};
    for (const Case& c : cases) {
        Move(c.at);
        EXPECT_EQ(InterfaceInput::IsPointerOverInterface(), c.over) << c.at.x << ", " << c.at.y;
    }
    // Over the world, a touch is the world's.
    Press({10, 10});
    EXPECT_FALSE(InterfaceInput::IsPointerOverInterface());
    Release({10, 10});
}

class SliderDrag : public InterfaceInputTest {
protected:
    // 400 x 400 pixels around the screen centre: x 340..740, y 760..1160.
    Slider* NewSlider() {
        auto* slider = NewRect("slider", canvas->Owner(), {}, {400, 400})->AddComponent<Slider>();
        // Keeps each reported value in order, so a test can also see notifications that should not
        // have come.
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        return slider;
    }
    std::vector<float> heard;
};

TEST_F(SliderDrag, FollowsThePointerUntilReleaseEvenOutsideItsRect) {
    Slider* slider = NewSlider();
    // The slider starts at x = 340 and is 400 wide: (440 - 340) / 400 = 0.25.
    Press({440, 960}); // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(ui.DraggedSlider(), slider);
    Move({640, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    // Far outside the rect the drag goes on, and the value is held at the end of the range. The
    // height of the pointer plays no part in a horizontal slider.
    Move({2000, 100});
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    Move({0, 1900});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // This point stands for 0.5, yet the value stays 0: the release ends the drag without setting
    // anything, and the move after it is ignored.
    Release({540, 960});
    Move({700, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // One notification for the press and one for each of the three moves that changed the value;
    // the release and the later move add none.
    EXPECT_THAT(heard, ElementsAre(0.25f, 0.75f, 1, 0));

    // A press that starts off the slider does not take it over later.
    Press({100, 100});
    // The drag belongs to whatever was pressed. Moving onto the slider with the pointer already
    // down does not start one.
    Move({540, 960});
    Release({540, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 0);

    slider->interactable = false;
    Press({540, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    Release({540, 960});
}

TEST_F(SliderDrag, DirectionAndWholeNumbersShapeTheValue) {
    struct Case {
        Slider::Direction direction;
        float expected;
    };
    // The press sits 30% across from the left and 30% up from the bottom.
    const Case cases[] = {{Slider::Direction::LeftToRight, 3},
                          {Slider::Direction::RightToLeft, 7},
                          {Slider::Direction::BottomToTop, 3},
                          {Slider::Direction::TopToBottom, 7}};
    Slider* slider = NewSlider();
    // The press lies at 0.3 along both axes: (460 - 340) / 400 and (880 - 760) / 400. Over a range
    // of 10 that gives 3, or 7 when the direction is reversed.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    for (const Case& c : cases) {
        slider->direction = c.direction;
        // Back to 0, which is none of the expected results, so a tap that did nothing would show.
        slider->SetValueWithoutNotify(0);
        Tap({460, 880});
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << static_cast<int>(c.direction);
    }
}

TEST_F(SliderDrag, StopsWhenTheSliderGoesAway) {
    Slider* slider = NewSlider();
    Press({440, 960});
    // The move in the next frame finds the slider inactive and ends the drag. Switching it on
    // again does not resume it: the positions 640 and 740 would give 0.75 and 1, but the value
    // stays 0.25.
    slider->Owner().SetActive(false);
    Move({640, 960});
    slider->Owner().SetActive(true);
    Move({740, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(ui.DraggedSlider(), nullptr);

    Press({440, 960});
    // Destroyed in the middle of a drag. The pointer to the slider must not be used from here on,
    // neither by the test nor by the input code that was following it.
    scene().DestroyImmediate(&slider->Owner());
    Move({640, 960});
    Release({640, 960});
    EXPECT_EQ(ui.DraggedSlider(), nullptr);
}

// The pointer rests, unpressed; the interface changes under it. The answer must follow without
// a pointer event, and a still pointer over a still interface must not be tested again.
struct StillPointerCase {
    const char* name;
    bool overBefore; // the pointer rests on the button (else 300 px to its right)
    std::function<void(Scene& scene, Canvas& canvas, SceneObject& panel, Button& button)> change;
    bool overAfter;
};

// The pointer rests either on the centre or 300 px to its right, and the button reaches just 100
// px. The first cases bring something under the resting pointer, the others take the button away.
// Halving the screen moves its centre to (270, 480) while the pointer stays at (540, 960).
const StillPointerCase kStillPointerCases[] = {
    {"ButtonMovedUnderIt", false,
     [](Scene&, Canvas&, SceneObject&, Button& b) {
         b.GetTransform().SetLocalPosition({300, 0, 0});
     },
     true},
    {"PanelAboveMovedUnderIt", false,
     [](Scene&, Canvas&, SceneObject& p, Button&) {
         // The button's own local position does not change here. Its place on the screen does, so
         // a change in a parent has to be noticed too.
         p.GetTransform().SetPosition(p.GetTransform().Position() + Vec3{300, 0, 0});
     },
     true},
    {"PanelScaledUp", false,
     [](Scene&, Canvas&, SceneObject& p, Button&) {
         // Four times as wide, the button inside reaches 400 px from the centre and so covers the
         // pointer.
         p.GetTransform().SetLocalScale({4, 1, 1});
     },
     true},
    {"RectWidened", false,
     [](Scene&, Canvas&, SceneObject&, Button& b) {
         b.Owner().GetComponent<UiRect>()->size = {800, 100};
     },
     true},
    {"ImageBecameATarget", false,
     [](Scene& s, Canvas&, SceneObject&, Button&) {
         // The decor image already lies under the pointer; just its flag changes, and nothing
         // moves.
         s.Find("decor")->GetComponent<Image>()->raycastTarget = true;
     },
     true},
    {"NewButtonUnderIt", false,
     [](Scene& s, Canvas& c, SceneObject&, Button&) {
         // Large enough to cover the whole screen, wherever the pointer rests.
         s.CreateObject("late", &c.GetTransform())->AddComponent<UiRect>()->size = {1080, 1920};
         s.Find("late")->AddComponent<Button>();
     },
     true},
    {"ButtonDisabled", true, [](Scene&, Canvas&, SceneObject&, Button& b) { b.SetEnabled(false); },
     false},
    {"ButtonSwitchedOff", true,
     [](Scene&, Canvas&, SceneObject&, Button& b) { b.Owner().SetActive(false); }, false},
    {"ButtonDestroyedAtTheEndOfTheFrame", true,
     [](Scene& s, Canvas&, SceneObject&, Button& b) { s.Destroy(&b.Owner()); }, false},
    {"ButtonTakenOutOfTheCanvas", true,
     [](Scene&, Canvas&, SceneObject&, Button& b) { b.GetTransform().SetParent(nullptr); }, false},
    {"GroupLetsThePointerThrough", true,
     [](Scene&, Canvas&, SceneObject& p, Button&) {
         p.GetComponent<GroupTransparency>()->blocksPointer = false;
     },
     false},
    {"CanvasDisabled", true, [](Scene&, Canvas& c, SceneObject&, Button&) { c.SetEnabled(false); },
     false},
    {"ScreenHalved", true,
     [](Scene&, Canvas&, SceneObject&, Button&) { Screen::SetSize(540, 960); }, false},
};

class StillPointer : public UiFixture, public ::testing::WithParamInterface<StillPointerCase> {};

TEST_P(StillPointer, TheAnswerFollowsTheInterfaceAndOnlyChangesAreTested) {
    const StillPointerCase& c = GetParam();
    Canvas* canvas = NewCanvas();
    SceneObject* panel = NewRect("panel", canvas->Owner(), {}, {1080, 400});
    panel->AddComponent<GroupTransparency>();
    int clicks = 0;
    Button* button = NewButton("ok", *panel, {}, {200, 100}, clicks);
    NewRect("decor", canvas->Owner(), {300, 0}, {100, 100})->AddComponent<Image>()->raycastTarget =
        false;
    Move(c.overBefore ? At() : At({300, 0}));
    // Lets the new layout settle, so that the count taken below does not include tests caused by
    // building it.
    runtime.Step(2);
    // Checks the starting point first. If it were wrong, the result after the change would prove
    // nothing.
    ASSERT_EQ(InterfaceInput::IsPointerOverInterface(), c.overBefore);
    const std::uint64_t tests = ui.HitTests();
    runtime.Step(5);
    EXPECT_EQ(ui.HitTests(), tests) << "a still pointer over a still interface was tested again";

    c.change(scene(), *canvas, *panel, *button);
    // Two frames, because a change such as Destroy takes effect at the end of the first and can be
    // seen in the second.
    runtime.Step(2);
    EXPECT_EQ(InterfaceInput::IsPointerOverInterface(), c.overAfter);
    // The counter has to move after the change, which shows that the answer came from a new test.
    EXPECT_GT(ui.HitTests(), tests);
    // A direct query at the same point must agree with the answer kept from frame to frame.
    EXPECT_EQ(ui.Raycast(scene(), runtime.GetInput().PointerPosition()) != nullptr, c.overAfter);
}

INSTANTIATE_TEST_SUITE_P(InterfaceInput, StillPointer, ::testing::ValuesIn(kStillPointerCases),
                         testing::CaseName());

} // namespace
} // namespace engine
