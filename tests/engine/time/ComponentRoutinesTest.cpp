/*
 * Checks that routines and delayed calls started through a component end with it or when its
 * object goes inactive. The fixture makes its own scheduler and scene the current ones, and Step
 * moves the clock before updating the scheduler, so time passes only when a test asks for it. Tick
 * counts include the run up to the first wait, which happens inside StartRoutine.
 */
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    // The loop has no end, so a count that stands still means the routine was stopped.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class ComponentRoutinesTest : public ::testing::Test {
protected:
    ComponentRoutinesTest() {
        Scheduler::SetCurrent(&scheduler);
        Scene::SetCurrent(&scene);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(10 * Clock::kNsPerMs);
            scheduler.Update();
        }
    }

    engine::testing::LogCapture log;
    Clock clock;
    Scheduler scheduler{clock};
    Scene scene{clock}; // last: its components go while the scheduler is still there
};

TEST_F(ComponentRoutinesTest, RoutinesRunAndStopWhenTheObjectGoesInactive) {
    SceneObject* object = scene.CreateObject("ticker");
    Ticker* t = object->AddComponent<Ticker>();
    const RoutineId id = t->StartRoutine(t->Tick());
    Step(2);
    // One tick on starting and one for each of the two frames.
    EXPECT_EQ(t->ticks, 3);
    object->SetActive(false);
    EXPECT_FALSE(scheduler.IsRunning(id));
    Step(2);
    EXPECT_EQ(t->ticks, 3);

    // Not started while inactive.
    EXPECT_EQ(t->StartRoutine(t->Tick()), 0u);
    // The refusal returns id 0 and logs one warning.
    EXPECT_EQ(log.Of(LogType::Warning).size(), 1u);
    object->SetActive(true);
    t->StartRoutine(t->Tick());
    t->StopAllRoutines();
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

TEST_F(ComponentRoutinesTest, StopRoutineStopsOnlyThatOne) {
    Ticker* a = scene.CreateObject("a")->AddComponent<Ticker>();
    Ticker* b = scene.CreateObject("b")->AddComponent<Ticker>();
    const RoutineId ida = a->StartRoutine(a->Tick());
    b->StartRoutine(b->Tick());
    b->StopRoutine(ida); // by id, whoever asks
    // Nothing of a is left to stop by now, and b must keep ticking: 1 on starting, 2 after the
    // step.
    a->StopAllRoutines();
    Step();
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(b->ticks, 2);
}

TEST_F(ComponentRoutinesTest, DelayedCallsDieWithTheComponentAndCanBeCancelled) {
    SceneObject* object = scene.CreateObject("caller");
    Ticker* t = object->AddComponent<Ticker>();
    Ticker* survivor = scene.CreateObject("survivor")->AddComponent<Ticker>();
    int fired = 0, survived = 0;
    t->CallLater("x", 0.02f, [&] { ++fired; });
    t->CallLater("y", 0.02f, [&] { ++fired; });
    // Same name as a call of t: names are kept apart by component, so destroying t must leave this
    // one pending.
    survivor->CallLater("x", 0.02f, [&] { ++survived; });
    survivor->CallLater("z", 0.02f, [&] { ++survived; });
    EXPECT_TRUE(t->IsCallPending("x"));
    survivor->CancelCall("z");
    EXPECT_FALSE(survivor->IsCallPending("z"));
    EXPECT_TRUE(survivor->IsCallPending("x"));

    scene.DestroyImmediate(object);
    Step(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(survived, 1);

    // Would come due in the first of the two frames below if the cancel missed it.
    survivor->CallLater("a", 0.01f, [&] { ++survived; });
    survivor->CancelAllCalls();
    Step(2);
    EXPECT_EQ(survived, 1);
}

} // namespace
