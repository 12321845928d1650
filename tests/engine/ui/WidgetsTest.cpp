/*
 * Checks the value rules of images and sliders, the conditions for a button click, and the alpha
 * of nested groups. Images and sliders are tested as bare objects without a scene, by setting
 * fields and reading the results back. Clicks and group alpha depend on ancestors, so those tests
 * build a small object tree first.
 */
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::UiFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ImageTest, FillAmountIsClampedOnSet) {
    struct Case {
        float set, expected;
    };
    // NaN needs care because ordinary clamping comparisons are all false for it and can let it
    // through; here it has to end as 0.
    const Case cases[] = {{-1, 0}, {0.25f, 0.25f}, {2, 1}, {kNaN, 0}, {kInf, 1}, {-kInf, 0}};
    Image image;
    EXPECT_EQ(image.FillAmount(), 1);
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.expected) << "set " << c.set;
    }
}

TEST(ImageTest, LinearFillsShowPartOfTheRectFromTheirOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect expected;
    };
    const Rect full{100, 200, 400, 40};
    // A quarter of the 400 width is 100, so a fill from the far side starts at 500 - 100 = 400;
    // vertically, 40 gives 10 and a start of 240 - 10 = 230. The radial method keeps the whole
    // rect.
    const Case cases[] = {
        {Image::FillMethod::None, 0, full},
        {Image::FillMethod::Horizontal, 0, {100, 200, 100, 40}},
        {Image::FillMethod::Horizontal, 1, {400, 200, 100, 40}},
        {Image::FillMethod::Vertical, 0, {100, 200, 400, 10}},
        {Image::FillMethod::Vertical, 1, {100, 230, 400, 10}},
        {Image::FillMethod::Radial360, 2, full},
    };
    Image image;
    image.SetFillAmount(0.25f);
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        // Exact comparison works because 0.25 and these products have no rounding in binary.
        EXPECT_EQ(image.FilledRect(full), c.expected)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin;
    }
}

TEST(SliderTest, ValuesAreClampedAndRoundedToTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Rounding comes before clamping: in 0.2..0.8 the value 0.5 rounds up to 1 and is then cut to
    // 0.8, which isn't whole. A range given backwards, such as 10..0, still bounds values between
    // its two ends.
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f},   {0, 1, false, -2, 0},           {0, 1, false, 5, 1},
        {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},         {0, 10, true, 11, 10},
        {10, 0, false, 4, 4},        {10, 0, false, 20, 10},         {0.5f, 2.5f, true, 0.6f, 1},
        {0.5f, 2.5f, true, 2.4f, 2}, {0.2f, 0.8f, true, 0.5f, 0.8f}, {0, 1, false, kInf, 1},
    };
    for (const Case& c : cases) {
        Slider slider;
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        // Called after the limits are assigned, so the value is clamped against this case's range
        // and not the default one.
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected)
            << "range " << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
}

TEST(SliderTest, ListenersHearOnlyRealChanges) {
    Slider slider;
    slider.maxValue = 10;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider.SetValue(4);
    slider.SetValue(4);    // same value
    slider.SetValue(kNaN); // ignored
    slider.SetValue(12);   // clamped to 10
    slider.SetValue(15);   // still 10
    slider.SetValueWithoutNotify(2);
    slider.SetNormalizedValue(0.5f);
    // Repeats are judged after clamping: 12 is heard as 10, but 15 also becomes 10 and stays
    // silent. The silent 2 is missing, and half of 0..10 arrives as 5.
    EXPECT_THAT(heard, ElementsAre(4, 10, 5));
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);

    // A range changed later bounds the value at once.
    slider.maxValue = 3;
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1);
    slider.minValue = slider.maxValue = 3;
    // The range has no width, so dividing by it would give NaN; 0 is returned in its place.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
}

TEST_F(UiFixture, ButtonClickNeedsItToBeInteractableAndActive) {
    Canvas* canvas = NewCanvas();
    SceneObject* panel = NewRect("panel", canvas->Owner(), {}, {500, 500});
    int clicks = 0;
    Button* button = NewButton("button", *panel, {}, {100, 100}, clicks);
    auto* group = panel->AddComponent<GroupTransparency>();

    EXPECT_TRUE(button->Click());
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    // The group sits on the parent panel, so this blocks the button although its own flag is on.
    group->interactable = false;
    EXPECT_FALSE(button->Click());
    group->SetEnabled(false); // a disabled group has no say
    EXPECT_TRUE(button->Click());
    panel->SetActive(false);
    EXPECT_FALSE(button->Click());
    // Restored so that the disabled button is the only thing left to refuse the next click.
    panel->SetActive(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    // Only the first click and the one under the disabled group got through, so a refused click
    // doesn't reach the listeners either.
    EXPECT_EQ(clicks, 2);
}

TEST(GroupTransparencyTest, AlphaMultipliesDownTheTree) {
    Clock clock;
    Scene scene(clock);
    SceneObject* outer = scene.CreateObject("outer");
    SceneObject* inner = scene.CreateObject("inner", &outer->GetTransform());
    SceneObject* leaf = scene.CreateObject("leaf", &inner->GetTransform());
    outer->AddComponent<GroupTransparency>()->alpha = 0.5f;
    inner->AddComponent<GroupTransparency>()->alpha = 0.5f;
    // The leaf has no group of its own and takes 0.5 * 0.5 from its ancestors. An object's own
    // group counts too, as the next check shows, but those below it don't.
    EXPECT_FLOAT_EQ(GroupTransparency::AlphaInHierarchy(*leaf), 0.25f);
    EXPECT_FLOAT_EQ(GroupTransparency::AlphaInHierarchy(*outer), 0.5f);
}

} // namespace
} // namespace engine
