/*
 * Checks how a score reaches the text on screen, first through the two display components alone
 * and then through a pin that owns one. Each test builds a world, wires the fields inside the
 * callback given to Make, steps the world and reads the labels back. The stepping matters because
 * SetScore spreads the change over a duration.
 */
#include "engine/core/SceneObject.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/level/ScoreVisualTwo.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace game {
namespace {

engine::Text* MakeLabel(engine::testing::GameWorld& world, const char* name) {
    return world.scene().CreateObject(name)->AddComponent<engine::Text>();
}

TEST(ScoreVisualTest, TwoTextsSplitTheScoreLargerHalfFirst) {
    struct Case {
        int score;
        const char* first;
        const char* second;
    };
    // An odd score gives its extra point to the first text, so 7 becomes 4 and 3. A half of zero
    // is left blank, which is why 1 shows one text and 0 or a negative score shows none.
    for (const Case& c : {Case{7, "4", "3"}, Case{8, "4", "4"}, Case{1, "1", ""}, Case{0, "", ""},
                          Case{-3, "", ""}}) {
        SCOPED_TRACE(c.score);
        engine::testing::GameWorld world;
        engine::Text* one = MakeLabel(world, "One");
        engine::Text* two = MakeLabel(world, "Two");
        // The old text proves that the blank cases really clear a label.
        one->SetText("99");
        two->SetText("99");
        auto* visual = world.Make<ScoreVisualTwo>("Score", [&](ScoreVisualTwo& v) {
            v._text1 = one;
            v._text2 = two;
        });
        visual->SetScore(c.score, 0.5f);
        world.StepSeconds(0.5);
        EXPECT_EQ(one->GetText(), c.first);
        EXPECT_EQ(two->GetText(), c.second);
    }
}

TEST(ScoreVisualTest, OneTextCountsToTheScore) {
    engine::testing::GameWorld world;
    engine::Text* label = MakeLabel(world, "Label");
    label->SetText("10");
    auto* visual = world.Make<ScoreVisualOne>("Score", [&](ScoreVisualOne& v) { v._text = label; });
    visual->SetScore(20, 1.0f);
    world.Step(30); // half a second
    // Halfway from 10 to 20 is 15, and the tolerance of one allows for rounding at that step.
    EXPECT_NEAR(std::stoi(label->GetText()), 15, 1);
    world.StepSeconds(0.5);
    EXPECT_EQ(label->GetText(), "20");
}

TEST(ScoreVisualTest, APinShowsItsPointsThroughItsDisplayOnceActive) {
    engine::testing::GameWorld world;
    engine::Text* label = MakeLabel(world, "Label");
    world.Make<PinPoint>("Pin", [&](PinPoint& pin) {
        pin._startPoints = 7;
        auto* visual = pin.Owner().AddComponent<ScoreVisualTwo>();
        visual->_text1 = label;
        visual->_text2 = MakeLabel(world, "Second");
    });
    // Creating the pin shows nothing yet. The first step brings up the larger half of 7.
    EXPECT_EQ(label->GetText(), "");
    world.Step();
    EXPECT_EQ(label->GetText(), "4");
}

TEST(ScoreVisualTest, APinWhoseDisplayWasRemovedKeepsItsPointsQuietly) {
    engine::testing::GameWorld world;
    engine::Text* label = MakeLabel(world, "Label");
    PinPoint* pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) {
        p._startPoints = 3;
        p.Owner().AddComponent<ScoreVisualOne>()->_text = label;
    });
    world.Step();
    ASSERT_EQ(label->GetText(), "3");
    world.scene().Destroy(pin->Owner().GetComponent<ScoreVisualOne>());
    world.Step(2); // the display is gone for good
    // The pin has already used its display once, so it must cope with losing it and still store
    // the 9.
    pin->SetPoints(9, 0.0f);
    EXPECT_EQ(pin->Points(), 9);
    EXPECT_EQ(label->GetText(), "3") << "no display is left to show the points";
}

} // namespace
} // namespace game
