/*
 * Checks the hero's score, its reaction to stage ends, and the kill and revive calls that reach it
 * through HeroController. Score changes go out through Hero::OnScoreChanged before the label
 * moves, and stage states come in through EventsManager once the hero has had its first frame. The
 * fixtures record what handlers saw at the moment of the call, which is how the order of action
 * and announcement is proved. The events and the saved crowns are shared by all heroes, so
 * handlers are taken off and heroes destroyed before they can disturb other cases.
 */
#include "HeroWorld.h"

#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vec3;
using StageState = game::StageState;

class HeroTest : public HeroWorld, public ::testing::Test {
protected:
    // What the score announcements saw: the value, the hero's score and the label then.
    struct Seen {
        int value;
        int score;
        std::string shown;
    };
    std::vector<Seen> seen;
    Hero* watched = nullptr;

    // The hero must be set before subscribing, because the handler reads its score and label
    // through `watched`.
    void Watch(Hero* hero) {
        watched = hero;
        Hero::OnScoreChanged.Subscribe(this, &HeroTest::ScoreChanged);
    }
    // The event is static and outlives the fixture, so a handler left on it would point at a
    // destroyed test object. This runs even when Watch was never called.
    void TearDown() override { Hero::OnScoreChanged.Unsubscribe(this, &HeroTest::ScoreChanged); }

private:
    void ScoreChanged(int value) {
        const auto* label = watched->Owner().GetComponentInChildren<engine::Text>();
        seen.push_back({value, watched->Score, label ? label->GetText() : ""});
    }
};

// The label shows a positive score as its number and leaves it blank otherwise.
TEST_F(HeroTest, ANewHeroShowsZeroAtOnce) {
    TestHero h = MakeHero();
    // No frame has run yet: the blank label and the links below must be in place when MakeHero
    // returns.
    EXPECT_EQ(h.hero->Score, 0);
    EXPECT_EQ(h.Shown(), ""); // no longer "old"
    EXPECT_EQ(h.hero->Character(), h.character);
    EXPECT_EQ(h.hero->CrownsController(), h.crowns);
    EXPECT_EQ(HeroController::Instance.Get(), h.controller);
    EXPECT_EQ(h.controller->Hero(), h.hero);
}

TEST_F(HeroTest, SettingTheScoreAnnouncesItBeforeTheLabelCountsToIt) {
    TestHero h = MakeHero();
    Watch(h.hero);
    // With a time of 0 the label jumps at once, which is why the next announcement finds "8" on
    // it.
    h.hero->SetScore(8, 0);
    h.hero->ChangeScore(-5, 0.5f);
    EXPECT_EQ(h.hero->Score, 3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].value, 8);
    EXPECT_EQ(seen[0].score, 8);
    EXPECT_EQ(seen[1].value, 3);
    EXPECT_EQ(seen[1].score, 3);
    EXPECT_EQ(seen[1].shown, "8"); // the label is told after the handlers
    EXPECT_EQ(h.Shown(), "8");     // and counts over the time given
    StepSeconds(0.5);
    EXPECT_EQ(h.Shown(), "3");

    h.hero->ChangeScore(-5, 0); // nothing stops a negative score
    EXPECT_EQ(h.hero->Score, -2);
    EXPECT_EQ(seen.back().value, -2);

    // A plain write is the number only.
    h.hero->Score = 40;
    StepSeconds(0.5);
    // Still three announcements after half a second, and the label stays blank from the -2 before:
    // neither follows a plain write.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(h.Shown(), "");
    // The change is added to the field as it stands, 40 + 2, and not to the number last shown.
    h.hero->ChangeScore(2, 0);
    EXPECT_EQ(h.Shown(), "42");

    // Unchecked: the sum wraps rather than failing.
    h.hero->Score = std::numeric_limits<int>::max();
    h.hero->ChangeScore(1, 0);
    EXPECT_EQ(h.hero->Score, std::numeric_limits<int>::min());
}

TEST_F(HeroTest, StageEndsResetTheScoreAndALossDropsTheCrowns) {
    struct Case {
        StageState state;
        bool resets;
        bool dropsCrowns;
    };
    const Case cases[] = {{StageState::Lose, true, true},
                          {StageState::Win, true, false},
                          {StageState::Pause, false, false},
                          {StageState::Game, false, false},
                          {StageState::Wait, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The saved count must be set before the hero's first frame, since that is when it is
        // turned into stacked crowns.
        GameSave::SetCrowns(2);
        TestHero h = MakeHero();
        Step(); // first active: subscribed, the saved crowns stacked
        ASSERT_EQ(h.crowns->Crowns().size(), 2u);
        h.hero->SetScore(7, 0);

        EventsManager::OnStageStateChanged.Raise(c.state);
        EXPECT_EQ(h.hero->Score, c.resets ? 0 : 7);
        EXPECT_EQ(h.Shown(), c.resets ? "" : "7"); // at once
        EXPECT_EQ(h.crowns->Crowns().size(), c.dropsCrowns ? 0u : 2u);
        EXPECT_EQ(GameSave::Crowns(), c.dropsCrowns ? 0 : 2);
        // The hero is removed before the next round so that it does not hear that round's state.
        // The controller sits on an object of its own and needs its own call.
        scene().DestroyImmediate(h.root);
        scene().DestroyImmediate(&h.controller->Owner());
    }
}

TEST_F(HeroTest, AHeroWithoutCrownsLosesQuietlyAndADestroyedHeroHearsNothing) {
    GameSave::SetCrowns(4);
    TestHero h = MakeHero({}, false);
    // Counted after the hero is built but before its first frame. The rise by one below shows that
    // it subscribes in that frame.
    const std::size_t before = EventsManager::OnStageStateChanged.HandlerCount();
    Step();
    EXPECT_EQ(EventsManager::OnStageStateChanged.HandlerCount(), before + 1);
    h.hero->SetScore(5, 0);
    EventsManager::OnStageStateChanged.Raise(StageState::Lose);
    EXPECT_EQ(h.hero->Score, 0);
    // The saved count is cleared even though this hero has no stack to drop.
    EXPECT_EQ(GameSave::Crowns(), 0);

    scene().Destroy(h.root);
    // Destroy is followed by a frame before the count is read, so the removal has been carried out
    // by then.
    Step();
    EXPECT_EQ(EventsManager::OnStageStateChanged.HandlerCount(), before);
    EventsManager::OnStageStateChanged.Raise(StageState::Lose); // reaches no freed hero
}

class HeroLifeTest : public HeroTest {
protected:
    struct Heard {
        std::string what;
        Hero* hero;
        bool animated; // the player on and the centre body kinematic
        Vec3 position;
    };
    // The handlers are static functions without a fixture object, so their notes go to a static
    // list. It outlives each test and is cleared in SetUp.
    static inline std::vector<Heard> heard;

    void SetUp() override {
        heard.clear();
        EventsManager::OnHeroKilled.Subscribe(&Killed);
        EventsManager::OnHeroResurrected.Subscribe(&Resurrected);
    }
    void TearDown() override {
        EventsManager::OnHeroKilled.Unsubscribe(&Killed);
        EventsManager::OnHeroResurrected.Unsubscribe(&Resurrected);
        // This override hides the base version, which must still run to take the score handler
        // off.
        HeroTest::TearDown();
    }

private:
    static void Note(const char* what, Hero* hero) {
        const auto* body = hero->Owner().GetComponentInChildren<engine::RigidBody>();
        const auto* player = hero->Owner().GetComponent<engine::Animator>();
        // The state is copied during the announcement. A later look could not tell whether the
        // body was changed before or after the handlers ran.
        heard.push_back({what, hero, player->Enabled() && body->IsKinematic(),
                         hero->GetTransform().Position()});
    }
    static void Killed(Hero* hero) { Note("killed", hero); }
    static void Resurrected(Hero* hero) { Note("resurrected", hero); }
};

TEST_F(HeroLifeTest, KillAndReviveActOnTheBodyThenAnnounce) {
    TestHero h = MakeHero({1, 0, 1});
    Step();
    h.controller->KillHero({0, 0, 6});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].what, "killed");
    EXPECT_EQ(heard[0].hero, h.hero);
    EXPECT_FALSE(heard[0].animated);
    EXPECT_EQ(h.centre->Velocity(), (Vec3{0, 0, 6}));

    // Reviving an alive hero still moves it, greets again and announces it.
    for (Vec3 at : {Vec3{4, 0, 4}, Vec3{-2, 0, 0}}) {
        // The first round revives the killed hero and the second an alive one. The frames in
        // between move "Happy" on, so a zero state time means it was started again.
        Step(3);
        h.controller->ResurrectHero(at);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back().what, "resurrected");
        EXPECT_EQ(heard.back().hero, h.hero);
        EXPECT_TRUE(heard.back().animated);
        EXPECT_EQ(heard.back().position, at);
        EXPECT_EQ(h.Playing(), "Happy");
        EXPECT_EQ(h.player->StateTime(), 0.0f);
    }
    // One kill and two revivals, with no second announcement for any of them.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(h.hero->Score, 0); // life leaves the score alone
}

TEST_F(HeroLifeTest, AControllerWithoutAHeroAnnouncesNothing) {
    auto* controller = Make<HeroController>("HeroController");
    // The controller has no hero assigned, so both calls must return without raising an event.
    controller->KillHero({1, 0, 0});
    controller->ResurrectHero({});
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace game::testing
