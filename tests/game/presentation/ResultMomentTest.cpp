/*
 * Tests the wording of a level's result on hand-made LevelResult values, then the view that
 * presents it in a running game scene. Each scene test builds its own MomentWorld, prepares the
 * level and save, calls Start, and lets the built-in player run until the stage reaches a wanted
 * state. PlayTo returns as soon as that state holds, so the checks right after it see the view as
 * the level ends, and later looks need time stepped by hand. Presses go through the test's own
 * pointer, which PlayTo has made the input again.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/Text.h"
#include "game/core/GameSave.h"
#include "game/core/LevelNameHelper.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/presentation/LevelResult.h"
#include "game/sound/SoundManager.h"
#include "tests/game/presentation/MomentWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::MomentWorld;
using Outcome = LevelResult::Outcome;

// An empty handle turns into a text no check expects, so a missing element fails the comparison
// with a readable message instead of being dereferenced.
std::string Shows(const engine::Handle<engine::Text>& text) {
    return text ? text->PlainText() : "(no text)";
}

// The effect is heard at once: its clip was loaded with the game.
void ExpectPlaying(MomentWorld& world, const std::string& name) {
    // The playing effect is found by the name of its scene object, "Sound: " plus the clip's name.
    // The ASSERT lines here leave only this helper; the calling test goes on after a failure.
    const engine::SceneObject* sound = world.scene().Find("Sound: " + name);
    ASSERT_NE(sound, nullptr) << name << " was not played";
    const auto* source = sound->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->clip) << name << " has no clip yet";
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->volume, SoundManager::GetSoundVolume()) << "at the effects' volume";
}

TEST(LevelResultTest, TheTextsSayWhatHappened) {
    struct Case {
        LevelResult result;
        const char* title;
        const char* crowns;
        const char* lines;
    };
    // Each result reads: outcome, world, score, crowns gained, crowns lost, what the enemy has
    // left. A null text means that the row does not check it. The rows with 0, 1 and 3 lost crowns
    // cover the three wordings: none, singular and plural.
    const Case cases[] = {
        {{Outcome::Won, 1, 20, 1}, "Level complete!", "+1", nullptr},
        {{Outcome::Won, 3, 7, 0}, "Level complete!", "0", nullptr},
        {{Outcome::Lost, 2, 0, 0, 0, 16},
         "Defeated!",
         nullptr,
         "The enemy (16) holds this pin.\nYou carried no crowns.\nPress Play to try again."},
        {{Outcome::Lost, 2, 0, 0, 1, 4},
         "Defeated!",
         nullptr,
         "The enemy (4) holds this pin.\nYour 1 crown is lost.\nPress Play to try again."},
        {{Outcome::Lost, 5, 0, 0, 3, 24},
         "Defeated!",
         nullptr,
         "The enemy (24) holds this pin.\nYour 3 crowns are lost.\nPress Play to try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ResultTitle(c.result), c.title);
        EXPECT_EQ(ResultSubtitle(c.result), "World " + std::to_string(c.result.world));
        if (c.crowns) {
            EXPECT_EQ(CrownsGainedText(c.result), c.crowns);
        }
        if (c.lines) {
            // The lines pass through a Text so that the plain text is compared, not the string as
            // DefeatLines returns it.
            engine::Text text;
            text.SetText(DefeatLines(c.result));
            EXPECT_EQ(text.PlainText(), c.lines);
        }
    }
}

// The first tutorial: 10 + 5 - 3 + 8, the enemy's crown taken on the way.
TEST(ResultMomentTest, AWinShowsTheScoreReachedAndTheCrownsTakenWithItsSound) {
    MomentWorld world;
    world.AddShippedLevel("Tutorial1");
    world.Start();
    ASSERT_TRUE(world.PlayTo(StageState::Win));

    ResultMoment& moment = world.Moment();
    ASSERT_TRUE(moment.Shown());
    EXPECT_EQ(*moment.Shown(), (LevelResult{Outcome::Won, 1, 20, 1}));
    // Read before the win's reset; the rules went on as ever.
    EXPECT_EQ(HeroController::CurrentHero()->Score, 0);
    // The hero's score is already 0 here while the result above still holds 20, so the view must
    // keep its own copy of the values and not read them live.
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 1);
    const std::vector<std::string> log = world.log().Messages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Win"), log.end());
    EXPECT_EQ(Shows(moment._title), "Level complete!");
    EXPECT_EQ(Shows(moment._subtitle), "World 1");
    EXPECT_EQ(Shows(moment._score), "20");
    EXPECT_EQ(Shows(moment._crowns), "+1");
    EXPECT_TRUE(moment._stats->ActiveInHierarchy());
    EXPECT_FALSE(moment._lines->Owner().ActiveSelf());
    ExpectPlaying(world, "LevelWin");

    // Opacity is checked only after 0.4 seconds, not at the win itself: the view has that long to
    // become fully opaque.
    world.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(moment.Alpha(), 1);
    EXPECT_TRUE(moment._view->ActiveInHierarchy());
}

// The hero takes 6 and attacks the 30, carrying 2 crowns from earlier levels.
TEST(ResultMomentTest, ALossSaysWhoHoldsThePinAndThatTheCarriedCrownsAreLost) {
    MomentWorld world;
    world.AddLevel("Tutorial1", testing::kLosingLevel);
    GameSave::SetCrowns(2);
    world.Start();
    // Half volume lets ExpectPlaying tell a source that follows the setting from one left at full
    // volume.
    SoundManager::SetSoundVolume(0.5f);
    ASSERT_TRUE(world.PlayTo(StageState::Lose, 1));

    ResultMoment& moment = world.Moment();
    ASSERT_TRUE(moment.Shown());
    // The enemy's 24 is its 30 less the hero's 6. The result still names the 2 crowns although the
    // save already holds 0, so they have to be read before the rules drop them.
    EXPECT_EQ(*moment.Shown(), (LevelResult{Outcome::Lost, 1, 0, 0, 2, 24}));
    EXPECT_EQ(GameSave::Crowns(), 0) << "the rules dropped them as ever";
    EXPECT_EQ(Shows(moment._title), "Defeated!");
    EXPECT_EQ(Shows(moment._lines),
              "The enemy (24) holds this pin.\nYour 2 crowns are lost.\nPress Play to try again.");
    EXPECT_FALSE(moment._stats->ActiveSelf());
    ExpectPlaying(world, "LevelLose");
}

TEST(ResultMomentTest, ARestartByHandShowsNothing) {
    MomentWorld world;
    world.AddShippedLevel("Tutorial1");
    world.Start();
    ASSERT_TRUE(world.PlayTo(StageState::Game));
    // The restart is called directly in the middle of play, with neither a win nor a loss before
    // it. The second that follows gives a wrongly raised result time to appear.
    Stage::SoftRestart();
    world.StepSeconds(1);
    EXPECT_FALSE(world.Moment().Shown());
    EXPECT_EQ(world.State(), GameState::Stage) << "straight back into the level";
}

// For its first moment a press only takes it away; after that presses reach the menu. Left
// alone it goes by itself.
TEST(ResultMomentTest, ATapTakesItAwayAndAfterItsFirstMomentPressesPassThrough) {
    enum class Finger { TapsAtOnce, TapsLater, Waits };
    // Every finger gets a fresh world, since a tap can dismiss the view or start a level and would
    // spoil the next case.
    for (Finger finger : {Finger::TapsAtOnce, Finger::TapsLater, Finger::Waits}) {
        SCOPED_TRACE(static_cast<int>(finger));
        MomentWorld world;
        world.AddShippedLevel("Tutorial1");
        world.Start();
        ASSERT_TRUE(world.PlayTo(StageState::Win));
        ResultMoment& moment = world.Moment();
        const engine::Vec2 play = world.PlayButton();
        // At 0.3 seconds the view still blocks, so no button is found even at the centre of Play.
        world.StepSeconds(0.3);
        ASSERT_TRUE(moment.IfBlocking());
        EXPECT_EQ(engine::InterfaceInput::ButtonAt(world.scene(), play), nullptr);

        switch (finger) {
        case Finger::TapsAtOnce:
            // A tap takes two frames, press and release. The view must stop blocking at once, yet
            // the same tap must not reach Play underneath; the state staying at Menu shows that.
            world.Tap(play);
            EXPECT_FALSE(moment.IfBlocking());
            EXPECT_EQ(world.State(), GameState::Menu) << "the tap did not start a level";
            // The wait uses the view's own leave time, so the test still holds when that time is
            // tuned.
            world.StepSeconds(moment._leaveTime);
            EXPECT_FALSE(moment.Shown());
            EXPECT_FALSE(moment._view->ActiveSelf());
            break;
        case Finger::TapsLater:
            // With the 0.3 seconds above this makes 0.9: the view no longer blocks but is still
            // shown, the one stretch in which both can be checked together.
            world.StepSeconds(0.6); // about a second after the end
            EXPECT_FALSE(moment.IfBlocking());
            ASSERT_TRUE(moment.Shown()) << "still in view";
            EXPECT_EQ(engine::InterfaceInput::ButtonAt(world.scene(), play),
                      world.Object("StartButton").GetComponent<engine::Button>());
            world.Tap(play);
            EXPECT_EQ(world.State(), GameState::Stage) << "the tap reached Play";
            world.StepSeconds(moment._leaveTime);
            EXPECT_FALSE(moment.Shown());
            break;
        case Finger::Waits:
            // The two waits close in on the end from both sides. 0.3 + _winTime - 0.4 is 0.1
            // seconds before the win time runs out, so the view is still there; 0.2 more is 0.1
            // past it, and the leave time on top lets it go.
            world.StepSeconds(moment._winTime - 0.4);
            EXPECT_TRUE(moment.Shown());
            world.StepSeconds(0.2 + moment._leaveTime);
            EXPECT_FALSE(moment.Shown());
            EXPECT_EQ(world.State(), GameState::Menu);
            break;
        }
    }
}

} // namespace
} // namespace game
