/*
 * Tests a label that counts from the number it shows to a target over a given time. Each test
 * makes a text in a world, calls Print, then steps frames and reads the label. Zero and negative
 * numbers appear as empty text, so an empty label reads back as 0. A label that is absent or
 * destroyed ends the matter without an error.
 */
#include "game/ui/UIHelper.h"
#include "engine/core/SceneObject.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

struct PrintFixture {
    engine::testing::GameWorld world;
    engine::Text* text = world.scene().CreateObject("Label")->AddComponent<engine::Text>();

    // The text after each of `frames` frames.
    std::vector<std::string> Frames(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            shown.push_back(text->GetText());
        }
        return shown;
    }
};

// std::stoi throws when the text does not start with a number, so stray text on the label fails
// the test.
int Number(const std::string& text) {
    return text.empty() ? 0 : std::stoi(text);
}

TEST(UIHelperTest, CountsUpLinearlyFromAnEmptyText) {
    PrintFixture f;
    UIHelper::Print(f.text, 25, 1.0f);
    // One second is 60 frames; the extra one keeps the end inside the run if the summed frame
    // times fall slightly short.
    const std::vector<std::string> shown = f.Frames(61);
    EXPECT_EQ(shown.back(), "25");
    // Index 29 is the text after 30 frames, where 25 * 0.5 = 12.5. The tolerance of 1 allows for
    // rounding to a whole number.
    EXPECT_NEAR(Number(shown[29]), 12.5, 1.0) << "half way after half the time";
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(Number(shown[i - 1]), Number(shown[i])) << "frame " << i;
}

TEST(UIHelperTest, CountingDownToZeroOrBelowEndsEmpty) {
    for (int target : {0, -5}) {
        SCOPED_TRACE(target);
        PrintFixture f;
        f.text->SetText("10");
        UIHelper::Print(f.text, target, 0.5f);
        const std::vector<std::string> shown = f.Frames(31);
        EXPECT_EQ(shown.back(), "");
        for (const std::string& s : shown)
            EXPECT_NE(s, "0") << "0 and below show as nothing";
        // Empty texts read as 0, so with a target of -5 the sequence still may not rise.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GE(Number(shown[i - 1]), Number(shown[i])) << "frame " << i;
    }
}

TEST(UIHelperTest, StartsFromTheShownNumberOrFromZero) {
    struct Case {
        const char* text;
        int start;
    };
    // Spaces around a number are accepted. Text that is not wholly an integer, or is too large for
    // an int, counts from 0.
    for (const Case& c :
         {Case{"", 0}, Case{"40", 40}, Case{" 40 ", 40}, Case{"-20", -20}, Case{"abc", 0},
          Case{"12abc", 0}, Case{"x2", 0}, Case{"2.5", 0}, Case{"99999999999", 0}}) {
        SCOPED_TRACE(c.text);
        PrintFixture f;
        f.text->SetText(c.text);
        UIHelper::Print(f.text, 100, 1.0f);
        f.world.Step(30); // half a second
        // Half a second is half the count: from 40 the label shows about 70, from -20 about 40.
        EXPECT_NEAR(Number(f.text->GetText()), (c.start + 100) / 2.0, 1.0);
    }
}

TEST(UIHelperTest, NoTimeShowsTheValueAtOnce) {
    PrintFixture f;
    f.text->SetText("3");
    UIHelper::Print(f.text, 9, 0.0f);
    EXPECT_EQ(f.text->GetText(), "9");
    // A negative time acts like zero: the value is written during the call, before a frame is
    // stepped.
    UIHelper::Print(f.text, 0, -1.0f);
    EXPECT_EQ(f.text->GetText(), "");
    f.world.Step(5);
    EXPECT_EQ(f.text->GetText(), "");
    UIHelper::Print(nullptr, 9, 0.0f); // no label: nothing to do
    UIHelper::Print(engine::Handle<engine::Text>(), 9, 1.0f);
    EXPECT_EQ(f.world.runtime().GetTweens().ActiveCount(), 0u);
}

TEST(UIHelperTest, ACountDiesQuietlyWithItsLabel) {
    PrintFixture f;
    UIHelper::Print(f.text, 50, 1.0f);
    f.world.StepSeconds(0.25);
    // About 12 of 50 is showing, so the label is destroyed with its count still running.
    ASSERT_FALSE(f.text->GetText().empty());
    f.world.scene().Destroy(&f.text->Owner());
    f.world.Step(2);
    EXPECT_EQ(f.world.runtime().GetTweens().ActiveCount(), 0u) << "stopped, not left to run out";
    // The count had 0.75 seconds left, so its original end falls within this stretch.
    f.world.StepSeconds(1.0);
    EXPECT_EQ(f.world.log().Count(engine::LogType::Error), 0);
    EXPECT_EQ(f.world.log().Count(engine::LogType::Exception), 0);
}

} // namespace
} // namespace game
