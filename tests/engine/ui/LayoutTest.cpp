/*
 * Checks how interface rectangles turn into screen pixels, with y growing upwards from the bottom
 * edge. The table cases build a canvas, an optional parent and one element through Build, then
 * compare the element's ScreenRect with hand-worked numbers by way of Near. The tests after it
 * change the screen size or the hierarchy on the shared fixture and query again, covering canvas
 * scaling, placement by orientation, and objects missing a canvas or a rect. The fixture sets the
 * screen back to 1080 x 1920 around a test, so a case may resize it freely.
 */
#include "engine/ui/LandscapePlacement.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace engine {

// Lets GoogleTest print a Rect as its four numbers when an assertion fails. It stays outside the
// unnamed namespace because GoogleTest finds PrintTo by argument-dependent lookup, which would not
// look in there for an engine type.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

using testing::PrintTo; // cases print by name

using testing::UiFixture;

::testing::AssertionResult Near(const Rect& actual, const Rect& expected) {
    // Absolute slack in pixels, enough for the float rounding that scales such as 4/3 bring in. A
    // NaN in any field fails its comparison, so it counts as a mismatch.
    constexpr float kTolerance = 0.01f;
    if (std::fabs(actual.x - expected.x) <= kTolerance &&
        std::fabs(actual.y - expected.y) <= kTolerance &&
        std::fabs(actual.width - expected.width) <= kTolerance &&
        std::fabs(actual.height - expected.height) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " instead of "
                                         << ::testing::PrintToString(expected);
}

// The defaults describe an unscaled rect of zero size, pinned by its middle to its parent's
// middle, so a case spells out only what differs. The designated initialisers in the table have to
// follow this field order.
struct RectSetup {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{};
    Vec2 position{};
    Vec2 scale{1, 1};
};

// An empty `parent` puts the element straight under the canvas; a parent with default values has
// to be written RectSetup{}, since {} means none. `match` goes to matchWidthOrHeight: 0 scales by
// the screen's width, 1 by its height.
struct LayoutCase {
    const char* name;
    Vec2 screen;
    float match;
    std::optional<RectSetup> parent;
    RectSetup element;
    Rect expected; // screen pixels
};

// Position and scale go to the transform, while anchors, pivot and size go to the UiRect, so a
// layout result depends on both. The returned object can serve as the parent of the next call,
// which is how nested cases are made.
SceneObject* Build(Scene& scene, Transform& parent, const RectSetup& setup) {
    SceneObject* o = scene.CreateObject("rect", &parent);
    auto* rect = o->AddComponent<UiRect>();
    rect->anchorMin = setup.anchorMin;
    rect->anchorMax = setup.anchorMax;
    rect->pivot = setup.pivot;
    rect->size = setup.size;
    o->GetTransform().SetLocalPosition({setup.position.x, setup.position.y, 0});
    o->GetTransform().SetLocalScale({setup.scale.x, setup.scale.y, 1});
    return o;
}

const Vec2 kPhone{1080, 1920};
const Vec2 kMid{0.5f, 0.5f};

// Stretched sizes are added to the anchored span: in StretchedWithOffCentrePivot the width is 1080
// - 80 = 1000, the reference point is 0.25 * 1080 = 270, and the left edge is 270 - 0.25 * 1000 =
// 20. A parent's scale shrinks offsets too: in NestedOffsetScaledByParent the parent's top right
// corner is (640, 1060), the offset of -100 becomes -50, and the 50 pixel box starts at x = 640 -
// 50 - 50 = 540. HalfwayMatchBlendsLogarithmically has ratios 2 and 0.5, whose logarithms cancel
// to scale 1, where a plain average would give 1.25.
const LayoutCase kLayoutCases[] = {
    {"CentredPoint", kPhone, 0, {}, {.size = {200, 100}}, {440, 910, 200, 100}},
    {"MovedByLocalPosition",
     kPhone,
     0,
     {},
     {.size = {200, 100}, .position = {100, -50}},
     {540, 860, 200, 100}},
    {"StretchedWithInset",
     kPhone,
     0,
     {},
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}},
     {20, 20, 1040, 1880}},
    {"StretchedAcrossOnly",
     kPhone,
     0,
     {},
     {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .size = {-100, 80}},
     {50, 920, 980, 80}},
    {"BottomLeftCornerPivot",
     kPhone,
     0,
     {},
     {.anchorMin = {0, 0},
      .anchorMax = {0, 0},
      .pivot = {0, 0},
      .size = {300, 120},
      .position = {10, 20}},
     {10, 20, 300, 120}},
    {"TopRightCornerPivot",
     kPhone,
     0,
     {},
     {.anchorMin = {1, 1},
      .anchorMax = {1, 1},
      .pivot = {1, 1},
      .size = {100, 50},
      .position = {-10, -10}},
     {970, 1860, 100, 50}},
    {"StretchedWithOffCentrePivot", // the anchor reference point follows the pivot
     kPhone,
     0,
     {},
     {.anchorMin = {0, 0},
      .anchorMax = {1, 0},
      .pivot = {0.25f, 0},
      .size = {-80, 200},
      .position = {0, 30}},
     {20, 30, 1000, 200}},
    {"ScaledAboutCentre",
     kPhone,
     0,
     {},
     {.size = {200, 100}, .scale = {2, 2}},
     {340, 860, 400, 200}},
    {"ScaledAboutCornerPivot",
     kPhone,
     0,
     {},
     {.pivot = {0, 0}, .size = {200, 100}, .scale = {2, 0.5f}},
     {540, 960, 400, 50}},
    {"MirroredByNegativeScale",
     kPhone,
     0,
     {},
     {.pivot = {0, 0.5f}, .size = {200, 100}, .scale = {-1, 1}},
     {340, 910, 200, 100}},
    {"NegativeSizeCollapses", kPhone, 0, {}, {.size = {-300, 100}}, {540, 910, 0, 100}},
    {"NestedStretchInsideParent",
     kPhone,
     0,
     RectSetup{.anchorMin = {0, 0},
               .anchorMax = {0, 0},
               .pivot = {0, 0},
               .size = {400, 400},
               .position = {100, 100}},
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -20}},
     {110, 110, 380, 380}},
    {"NestedUnderScaledParent",
     kPhone,
     0,
     RectSetup{.size = {400, 400}, .scale = {0.5f, 0.5f}},
     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {100, 100}},
     {590, 1010, 50, 50}},
    {"NestedOffsetScaledByParent",
     kPhone,
     0,
     RectSetup{.size = {400, 400}, .scale = {0.5f, 0.5f}},
     {.anchorMin = {1, 1},
      .anchorMax = {1, 1},
      .pivot = {1, 1},
      .size = {100, 100},
      .position = {-100, 0}},
     {540, 1010, 50, 50}},
    {"NestedInsideMovedStretchedParent",
     kPhone,
     0,
     RectSetup{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 300}},
     {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {100, 100}},
     {490, 300, 100, 100}},
    {"HalfSizeScreenKeepsProportions",
     {540, 960},
     0,
     {},
     {.size = {200, 100}, .position = {100, 0}},
     {270, 455, 100, 50}},
    {"WiderScreenMatchedByWidthGrows",
     {1440, 1920},
     0,
     {},
     {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {240, 120}},
     {560, 1760, 320, 160}},
    {"WiderScreenMatchedByHeightKeepsSize",
     {1440, 1920},
     1,
     {},
     {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {240, 120}},
     {600, 1800, 240, 120}},
    {"HalfwayMatchBlendsLogarithmically", // twice as wide, half as tall: scale stays 1
     {2160, 960},
     0.5f,
     {},
     {.size = {200, 100}},
     {980, 430, 200, 100}},
};

class LayoutCases : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The parent, if there is one, is built first, because the element's anchors refer to the rect
// directly above it. No frame is stepped: ScreenRect is expected to be right as soon as the
// objects are set up.
TEST_P(LayoutCases, ScreenRect) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Canvas* canvas = NewCanvas();
    canvas->matchWidthOrHeight = c.match;
    Transform* parent = &canvas->GetTransform();
    if (c.parent)
        parent = &Build(scene(), *parent, *c.parent)->GetTransform();
    SceneObject* element = Build(scene(), *parent, c.element);
    EXPECT_TRUE(Near(element->GetComponent<UiRect>()->ScreenRect(), c.expected));
}

// CaseName turns the `name` field into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutCases, ::testing::ValuesIn(kLayoutCases),
                         testing::CaseName());

TEST_F(UiFixture, CanvasScaleFollowsTheScreenLive) {
    Canvas* canvas = NewCanvas();
    SceneObject* box = NewRect("box", canvas->Owner(), {}, {100, 100});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    // No frame runs between the resize and the queries, so scale and rects must follow the new
    // size at once. At scale 2 the box of 100 units covers 200 pixels around the centre (1080,
    // 1920), hence its corner at (980, 1820).
    Screen::SetSize(2160, 3840);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_TRUE(Near(box->GetComponent<UiRect>()->ScreenRect(), {980, 1820, 200, 200}));
    EXPECT_TRUE(Near(canvas->ScreenRect(), {0, 0, 2160, 3840}));

    // A reference of zero is no reference at all: the canvas keeps pixel units.
    canvas->referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
}

// Fitting the reference turned to the screen: the layout always has its 1080 x 1920 units
// (1920 x 1080 sideways) on screen, and a unit is as large either way a phone is held.
TEST_F(UiFixture, FitOrientedScalesByTheReferenceTurnedToTheScreen) {
    struct Shape {
        const char* what;
        int width, height;
        float scale;
        bool landscape;
    };
    // The expected scale is the smaller of the two ratios of screen to turned reference. For 1170
    // x 2532 these are 1170 / 1080 = 1.083 and 2532 / 1920 = 1.319, so width decides. A square is
    // not wider than tall and keeps the upright reference, giving 1000 / 1920.
    const Shape shapes[] = {
        {"phone 9:16", 1080, 1920, 1.0f, false},
        {"phone 9:19.5, width decides", 1170, 2532, 1170.0f / 1080, false},
        {"the same phone sideways, height decides", 2532, 1170, 1170.0f / 1080, true},
        {"tablet 3:4, height decides", 1536, 2048, 2048.0f / 1920, false},
        {"tablet sideways, width decides", 2048, 1536, 2048.0f / 1920, true},
        {"desktop 16:9", 1280, 720, 720.0f / 1080, true},
        {"square: upright", 1000, 1000, 1000.0f / 1920, false},
    };
    Canvas* canvas = NewCanvas();
    canvas->scaleMode = Canvas::ScaleMode::FitOriented;
    SceneObject* top = NewRect("top", canvas->Owner(), {}, {100, 100});
    top->GetComponent<UiRect>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->GetComponent<UiRect>()->pivot = {0.5f, 1};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        Screen::SetSize(s.width, s.height);
        EXPECT_NEAR(canvas->ScaleFactor(), s.scale, 1e-5f);
        EXPECT_EQ(Canvas::ScreenIsLandscape(), s.landscape);
        const Vec2 size = canvas->Size();
        // On the axis that does not decide, the canvas may be larger than the reference but not
        // smaller; the small addend absorbs rounding.
        EXPECT_GE(size.x + 0.01f, s.landscape ? 1920.0f : 1080.0f);
        EXPECT_GE(size.y + 0.01f, s.landscape ? 1080.0f : 1920.0f);
        // Anchored to the top, it stays at the top whatever the shape.
        const Rect r = top->GetComponent<UiRect>()->ScreenRect();
        EXPECT_NEAR(r.y + r.height, static_cast<float>(s.height), 0.01f);
    }
}

// A turning element takes its sideways place when the screen gets wider than tall and its
// upright place back, moving its hit area with it.
TEST_F(UiFixture, LandscapePlacementFollowsTheScreensShape) {
    Canvas* canvas = NewCanvas();
    canvas->scaleMode = Canvas::ScaleMode::FitOriented;
    int clicks = 0;
    Button* button = NewButton("button", canvas->Owner(), {}, {200, 100}, clicks);
    auto* placement = button->Owner().AddComponent<LandscapePlacement>();
    // The upright placement comes first, the sideways one second. The check below runs before any
    // frame, so Set has to apply the fitting one right away: centre (540, 300), thus a corner at
    // (440, 250).
    placement->Set(
        {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .size = {200, 100}, .offset = {0, 300}},
        {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .size = {300, 140}, .offset = {-200, 150}});
    const UiRect& rect = *button->Owner().GetComponent<UiRect>();
    EXPECT_TRUE(Near(rect.ScreenRect(), {440, 250, 200, 100}));

    // This is the reference turned sideways, so the scale stays 1. The anchor (1920, 0) plus the
    // offset (-200, 150) puts the centre at (1720, 150), and half of 300 x 140 off that gives
    // (1570, 80).
    Screen::SetSize(1920, 1080);
    runtime.Step();
    EXPECT_TRUE(Near(rect.ScreenRect(), {1570, 80, 300, 140}));
    // The centre of the sideways place, well to the right of where the upright placement would put
    // the button, so a click shows that the hit area moved as well. Press and release both arrive
    // in the single frame stepped next.
    script.Press({1720, 150});
    script.Release({1720, 150});
    runtime.Step();
    EXPECT_EQ(clicks, 1);

    Screen::SetSize(1080, 1920);
    runtime.Step();
    EXPECT_TRUE(Near(rect.ScreenRect(), {440, 250, 200, 100}));
}

TEST_F(UiFixture, WithoutACanvasAboveARectIsEmptyAndNeverHit) {
    SceneObject* world = scene().CreateObject("world");
    // With its parent at the screen's centre and a size of 5000, the rect would cover the tapped
    // point if world coordinates were mistaken for layout, so the missing hit comes from the
    // missing canvas.
    world->GetTransform().SetLocalPosition({540, 960, 0});
    SceneObject* stray = scene().CreateObject("stray", &world->GetTransform());
    stray->AddComponent<UiRect>()->size = {5000, 5000};
    int clicks = 0;
    stray->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    EXPECT_EQ(stray->GetComponent<UiRect>()->ScreenRect(), Rect{});
    Tap(At());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(InterfaceInput::IsPointerOverInterface());
}

TEST_F(UiFixture, AnObjectWithoutARectPassesItsParentsRectThrough) {
    Canvas* canvas = NewCanvas();
    SceneObject* panel = NewRect("panel", canvas->Owner(), {100, 0}, {400, 200});
    SceneObject* group = scene().CreateObject("group", &panel->GetTransform());
    group->GetTransform().SetLocalPosition({1000, 1000, 0}); // not a layout node: ignored
    // The label has no UiRect either, so its frame is found by going up through the group to the
    // panel.
    auto* label = scene().CreateObject("label", &group->GetTransform())->AddComponent<Text>();
    SceneObject* child = scene().CreateObject("child", &group->GetTransform());
    auto* childRect = child->AddComponent<UiRect>();
    // Ten units of inset on each side of the panel's 400 x 200 leave 380 x 180 starting at (450,
    // 870). If the group's offset counted, the result would be 1000 pixels away in both
    // directions.
    childRect->Stretch(10);

    const Rect panelRect{440, 860, 400, 200};
    EXPECT_TRUE(Near(LayoutFrame::Of(label->GetTransform()).ScreenRect(), panelRect));
    EXPECT_TRUE(Near(childRect->ScreenRect(), {450, 870, 380, 180}));
}

TEST(RectTest, ContainsIncludesEdgesAndNothingWhenEmpty) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    // The far corner, 10 + 30 and 20 + 40, belongs to the rect just as the near one does.
    EXPECT_TRUE(r.Contains({40, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_FALSE(r.Contains({20, 60.1f}));
    // The point lies on the edge of a rect of zero width, so inclusive comparisons alone would
    // accept it; emptiness has to be ruled out separately.
    EXPECT_FALSE((Rect{10, 20, 0, 40}.Contains({10, 30})));
}

} // namespace
} // namespace engine
