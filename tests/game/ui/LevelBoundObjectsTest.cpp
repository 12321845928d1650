/*
 * Tests two components that switch lists of objects on or off as the stage state changes. The
 * tests raise states on one shared static event, and the fixture's objects show how the component
 * under test reacts. ShowWithLevel shows its list when play starts on the named level and hides it
 * again on a win or a loss. HideAfterLevel hides its list two real seconds after a win. Both must
 * cope with listed objects that have been destroyed, and both must leave the event when they are
 * destroyed themselves.
 */
#include "engine/core/SceneObject.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelNameHelper.h"
#include "game/ui/HideAfterLevel.h"
#include "game/ui/ShowWithLevel.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using Objects = std::vector<engine::Handle<engine::SceneObject>>;

void Raise(StageState state) {
    EventsManager::OnStageStateChanged.Raise(state);
}

// The world comes first because the objects are created in its scene, and members are initialised
// in declaration order. The third object is there to be destroyed in the middle of a list, between
// two that must still be handled.
struct LevelObjectsFixture {
    engine::testing::GameWorld world;
    engine::SceneObject* a = world.scene().CreateObject("A");
    engine::SceneObject* b = world.scene().CreateObject("B");
    engine::SceneObject* gone = world.scene().CreateObject("Gone");

    // Shown and Hidden are not opposites: with one object on and the other off both are false, so
    // a half-done change fails either check.
    bool Shown() const { return a->ActiveSelf() && b->ActiveSelf(); }
    bool Hidden() const { return !a->ActiveSelf() && !b->ActiveSelf(); }
};

TEST(ShowWithLevelTest, ObjectsShowOnlyWhileTheirLevelIsPlayed) {
    struct Case {
        int levelNum;
        const char* levelName;
        bool shows;
    };
    // Level 0 answers to Tutorial1 and level 3 to Stage2. Case matters, the right name at the
    // wrong level does not count, and an empty name does not match level 0.
    for (const Case& c :
         {Case{0, "Tutorial1", true}, Case{3, "Stage2", true}, Case{0, "tutorial1", false},
          Case{1, "Tutorial1", false}, Case{0, "", false}}) {
        SCOPED_TRACE(std::string(c.levelName) + " at level " + std::to_string(c.levelNum));
        LevelObjectsFixture f;
        LevelNameHelper::SaveLevelNum(c.levelNum);
        auto* bound = f.world.Make<ShowWithLevel>("Hints", [&](ShowWithLevel& s) {
            s._levelName = c.levelName;
            s._objects = {f.a, f.gone, f.b};
        });
        EXPECT_TRUE(f.Hidden()) << "hidden from the start";
        f.world.scene().DestroyImmediate(f.gone); // a listed object may go away

        Raise(StageState::Game);
        EXPECT_EQ(f.Shown(), c.shows);
        EXPECT_EQ(bound->IfShown(), c.shows);
        // Pause and Wait must change nothing, whether the objects are shown or hidden.
        Raise(StageState::Pause);
        Raise(StageState::Wait);
        EXPECT_EQ(f.Shown(), c.shows);
        // Game is raised again before each ending, so that on a matching level both Win and Lose
        // start from shown objects.
        for (StageState end : {StageState::Win, StageState::Lose}) {
            Raise(StageState::Game);
            Raise(end);
            EXPECT_TRUE(f.Hidden());
            EXPECT_FALSE(bound->IfShown());
        }
    }
}

TEST(ShowWithLevelTest, OnlyShownObjectsAreHiddenAtTheEnd) {
    LevelObjectsFixture f;
    f.world.Make<ShowWithLevel>("Hints", [&](ShowWithLevel& s) {
        s._levelName = "Stage5";
        s._objects = {f.a};
    });
    f.a->SetActive(true); // some other part shows it meanwhile
    Raise(StageState::Win);
    EXPECT_TRUE(f.a->ActiveSelf()) << "not shown by this component, so not its to hide";
}

TEST(HideAfterLevelTest, AWinHidesTheObjectsTwoRealSecondsLater) {
    // A wait on scaled time would last 8 seconds at scale 0.25 and half a second at 4, and would
    // fail the checks below.
    for (float timeScale : {1.0f, 0.25f, 4.0f}) {
        SCOPED_TRACE(timeScale);
        LevelObjectsFixture f;
        f.world.runtime().GetClock().SetTimeScale(timeScale);
        f.world.Make<HideAfterLevel>("Hider", [&](HideAfterLevel& h) {
            h._objects = {f.a, f.gone, f.b};
        });
        for (StageState other :
             {StageState::Game, StageState::Lose, StageState::Pause, StageState::Wait})
            Raise(other);
        // Longer than the two-second wait, so a hide started by one of these states would have
        // happened by now.
        f.world.StepSeconds(3.0);
        EXPECT_TRUE(f.Shown()) << "only a win hides them";

        Raise(StageState::Win);
        EXPECT_TRUE(f.Shown()) << "the caller does not wait";
        f.world.scene().DestroyImmediate(f.gone); // skipped when the wait ends
        // 1.9 and then 0.1 seconds put a check on either side of the two-second mark.
        f.world.StepSeconds(1.9);
        EXPECT_TRUE(f.Shown());
        f.world.StepSeconds(0.1);
        EXPECT_TRUE(f.Hidden());
        EXPECT_EQ(f.world.log().Count(engine::LogType::Exception), 0);
    }
}

TEST(HideAfterLevelTest, TheWaitOutlivesTheComponent) {
    LevelObjectsFixture f;
    auto* hider = f.world.Make<HideAfterLevel>("Hider", [&](HideAfterLevel& h) {
        h._objects = {f.a, f.b};
    });
    hider->HideWithDelay(0.5f);
    // Lets a frame pass with the wait pending before its component goes away.
    f.world.Step();
    f.world.scene().Destroy(&hider->Owner());
    f.world.StepSeconds(0.5);
    EXPECT_TRUE(f.Hidden());
    EXPECT_EQ(f.world.log().Count(engine::LogType::Exception), 0);
}

TEST(LevelBoundObjectsTest, BothStopListeningWhenDestroyed) {
    LevelObjectsFixture f;
    const std::size_t before = EventsManager::OnStageStateChanged.HandlerCount();
    auto* shower = f.world.Make<ShowWithLevel>("Hints", [&](ShowWithLevel& s) {
        s._levelName = "Tutorial1";
        s._objects = {f.a};
    });
    auto* hider =
        f.world.Make<HideAfterLevel>("Hider", [&](HideAfterLevel& h) { h._objects = {f.b}; });
    EXPECT_EQ(EventsManager::OnStageStateChanged.HandlerCount(), before + 2);
    f.world.scene().Destroy(&shower->Owner());
    f.world.scene().Destroy(&hider->Owner());
    f.world.Step(); // destructions run at the end of the frame
    EXPECT_EQ(EventsManager::OnStageStateChanged.HandlerCount(), before);
    Raise(StageState::Game);
    Raise(StageState::Win);
    // Longer than the hide delay, so a handler left behind would have hidden b by now.
    f.world.StepSeconds(2.5);
    EXPECT_FALSE(f.a->ActiveSelf());
    EXPECT_TRUE(f.b->ActiveSelf());
}

} // namespace
} // namespace game
