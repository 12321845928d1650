/*
 * Plays whole levels to a loss and to a win, then watches the opacity of the figures that fell.
 * Time is stepped by the fade's own hold and fade lengths, so the checks follow if those are
 * tuned. The loss goes on to a new start, where the hero must be visible again at once; the win
 * compares the beaten guard with the hero.
 */
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Opacity.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"
#include "tests/game/presentation/MomentWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::MomentWorld;

// A figure without an Opacity component counts as fully shown, so 1 can mean either never faded or
// restored.
float OpacityOf(const Character& figure) {
    const auto* opacity = figure.Owner().GetComponent<engine::Opacity>();
    return opacity ? opacity->alpha : 1.0f;
}

// Lost: the hero's body shows as it fell, fades out where it lies, and stands up in full on
// the next start, revived where the rules put it.
TEST(FallenFadeTest, TheHeroLostFadesOutAndShowsInFullWhenRevived) {
    MomentWorld world;
    world.AddLevel("Tutorial1", testing::kLosingLevel);
    world.Start();
    ASSERT_TRUE(world.PlayTo(StageState::Lose, 1));
    Character& hero = *HeroController::CurrentHero()->Character();
    FallenFade& fade = world.Fade();
    ASSERT_TRUE(FallenFade::IfFallen(hero));
    EXPECT_FLOAT_EQ(OpacityOf(hero), 1);

    world.StepSeconds(fade._holdTime - 0.1);
    EXPECT_FLOAT_EQ(OpacityOf(hero), 1) << "first the fall is seen";
    // The first 0.1 s uses up the rest of the hold, which leaves the figure half-way through its
    // fade. The bounds are wide, so the exact curve is free.
    world.StepSeconds(0.1 + fade._fadeTime / 2);
    EXPECT_GT(OpacityOf(hero), 0.05f);
    EXPECT_LT(OpacityOf(hero), 0.95f);
    const engine::Vec3 lying = hero.GetTransform().Position();
    // Half a fade was left, so a full one ends well past it, and the position taken mid-fade must
    // still hold.
    world.StepSeconds(fade._fadeTime);
    EXPECT_FLOAT_EQ(OpacityOf(hero), 0);
    EXPECT_TRUE(hero.Owner().ActiveInHierarchy()) << "a look only";
    EXPECT_TRUE(FallenFade::IfFallen(hero));
    EXPECT_EQ(hero.GetTransform().Position(), lying);

    // No frame is stepped before the checks below, so the revival and the full opacity must both
    // come from within this call.
    EventsManager::OnStartGameClicked.Raise(); // Play
    EXPECT_FALSE(FallenFade::IfFallen(hero));
    EXPECT_FLOAT_EQ(OpacityOf(hero), 1) << "shown in full the moment it stands";
    EXPECT_FLOAT_EQ(fade.AlphaOf(hero), 1);
    const PinPoint* start = MenuPinController::Instance->Pin();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(hero.GetTransform().Position(), start->Position());
    // Time enough for a fade left over from the fall to show itself.
    world.StepSeconds(3);
    EXPECT_FLOAT_EQ(OpacityOf(hero), 1);
}

// Won: the guard knocked off the last pin fades; the hero dancing there does not.
TEST(FallenFadeTest, AGuardKnockedAwayFadesAndTheWinnerDoesNot) {
    MomentWorld world;
    world.AddShippedLevel("Tutorial1");
    world.Start();
    ASSERT_TRUE(world.PlayTo(StageState::Win));
    const PinPoint* last = MenuPinController::Instance->Pin();
    ASSERT_NE(last, nullptr);
    // The cast gives null if the last pin fights in some other way, and the assertion then stops
    // the test before the guard is reached.
    auto* fight = dynamic_cast<AttackAnimationEnemy*>(last->AttackAnimation());
    ASSERT_NE(fight, nullptr) << "the first tutorial ends on its enemy";
    Character& guard = *fight->_enemy;
    ASSERT_TRUE(FallenFade::IfFallen(guard));

    // The guard is already down at the win, so a full hold and fade from here is enough to bring
    // it to zero.
    world.StepSeconds(world.Fade()._holdTime + world.Fade()._fadeTime);
    EXPECT_FLOAT_EQ(OpacityOf(guard), 0);
    EXPECT_FLOAT_EQ(OpacityOf(*HeroController::CurrentHero()->Character()), 1);
}

} // namespace
} // namespace game
