#include "game/presentation/LabelStack.h"

#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// A camera 10 units back looking along +Z, so directions are x / 10 and y / 10 near z = 0.
const ViewPose kPose{{0, 0, -10}, engine::Quat{}, 0.3f};

// A fight: the hero's score beside the guard's would read as one number ("2" "11" as "211");
// the hero's rises over the guard's, clear of it, and the guard's stays where it is.
TEST(LabelStackTest, TheHerosScoreRisesOverTheNumberItWouldTouch) {
    std::vector<LabelStack::Label> pins{{{0.3f, 2.0f, 0.5f}, LabelBox::Of("11", 0.44f), {}, false}};
    LabelStack::Label hero{{-0.1f, 1.9f, 0}, LabelBox::Of("2", 0.44f), {}, false};
    LabelStack::Lay(kPose, pins, {}, &hero);
    EXPECT_FALSE(pins[0].lifted);
    EXPECT_FLOAT_EQ(pins[0].centre.y, 2.0f);
    EXPECT_FLOAT_EQ(hero.centre.z, 0.0f); // facing this camera, up the screen is world up
    EXPECT_TRUE(hero.lifted);
    EXPECT_GT(hero.view.y0, pins[0].view.y1);
    EXPECT_FALSE(hero.view.Overlaps(pins[0].view, 0));
}

// The hero on a multiplier pin: the pin's "x2" rises over the figure's head, and the hero's
// score over the "x2".
TEST(LabelStackTest, APinsNumberRisesOffTheHerosFigure) {
    ViewBox figure;
    figure.Add(-0.04f, 0.03f);
    figure.Add(0.04f, 0.2f);
    std::vector<LabelStack::Label> pins{{{0, 1.2f, 0}, LabelBox::Of("x2", 0.44f), {}, false}};
    LabelStack::Label hero{{0, 2.2f, 0}, LabelBox::Of("10", 0.44f), {}, false};
    LabelStack::Lay(kPose, pins, figure, &hero);
    EXPECT_TRUE(pins[0].lifted);
    EXPECT_GT(pins[0].view.y0, figure.y1);
    EXPECT_GT(hero.view.y0, pins[0].view.y1);
}

// Labels already apart stay put.
TEST(LabelStackTest, LabelsApartStayWhereTheyAre) {
    std::vector<LabelStack::Label> pins{{{-3, 1, 2}, LabelBox::Of("5", 0.44f), {}, false},
                                        {{3, 1, 4}, LabelBox::Of("8", 0.44f), {}, false}};
    LabelStack::Label hero{{0, 2, 0}, LabelBox::Of("10", 0.44f), {}, false};
    LabelStack::Lay(kPose, pins, {}, &hero);
    EXPECT_FALSE(pins[0].lifted || pins[1].lifted || hero.lifted);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Seen from the level camera's height and pitch, a number on the hero's figure rises just over
// the head, not far above it.
TEST(LabelStackTest, ANumberOnTheFigureRisesJustOverTheHead) {
    const ViewPose pose{{0, 9, -2}, engine::Quat::Euler(55, 0, 0), 0.3f};
    ViewBox figure;
    for (float x : {-0.32f, 0.32f})
        for (float z : {-0.32f, 0.32f})
            for (float y : {0.3f, 1.96f}) {
                const engine::Vec3 d = pose.Direction({x, y, z});
                figure.Add(d.x, d.y);
            }
    std::vector<LabelStack::Label> pins{{{0, 1.2f, 0}, LabelBox::Of("x2", 0.44f), {}, false}};
    LabelStack::Lay(pose, pins, figure, nullptr);
    EXPECT_TRUE(pins[0].lifted);
    EXPECT_GT(pins[0].view.y0, figure.y1);
    EXPECT_LT(engine::Vec3::Distance(pins[0].centre, {0, 1.2f, 0}), 1.5f)
        << "lifted to " << pins[0].centre.y;
}

} // namespace
} // namespace game
