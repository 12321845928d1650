/*
 * Checks when and in what order the engine calls component hooks as objects are created, switched
 * on and off, reparented and destroyed. Recorder and a few small component types append an entry
 * per hook to the fixture's journal, which the tests compare with an exact list or count.
 * Switching an object on or off runs its hooks inside that call, while the first-active, frame,
 * after-frame and draw hooks wait for runtime.Step. Tests with several phases clear the journal
 * between them, so an expectation covers just the calls since the last clear.
 */
#include "Recorder.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using engine::testing::LogCapture;
using engine::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace engine {
namespace {

class HooksTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    // Members are initialised in declaration order, so this must stay below runtime.
    Scene& scene = runtime.GetScene();
    LogCapture log; // the test body only, not the runtime's start or teardown
};

TEST_F(HooksTest, ObjectCreatedInactiveGetsNoHooksUntilActivated) {
    SceneObject* obj = scene.CreateObject("a");
    obj->SetActive(false);
    // The object is already inactive here, so even the created hook is held back; on an active
    // object it would run inside AddComponent.
    obj->AddComponent<Recorder>(journal, "a");
    runtime.Step();
    EXPECT_THAT(journal, IsEmpty());

    obj->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a:created", "a:enabled"));
    journal.clear();

    // The Step made while the object was inactive did not use up the first-active hook, so it
    // comes now, ahead of the frame hook.
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("a:first", "a:frame", "a:after", "a:draw"));
    journal.clear();

    obj->SetActive(false);
    obj->SetActive(true);
    runtime.Step();
    // Created and first-active are once only.
    EXPECT_THAT(journal, ElementsAre("a:disabled", "a:enabled", "a:frame", "a:after", "a:draw"));
}

TEST_F(HooksTest, DestroyedInTheMiddleOfAFrameFinishesTheFrame) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    auto* ra = a->AddComponent<Recorder>(journal, "a");
    b->AddComponent<Recorder>(journal, "b");
    runtime.Step();
    journal.clear();

    // Destroy only takes effect at the end of the frame: b comes after a, yet still gets its
    // frame, after and draw hooks before it is disabled and destroyed.
    ra->onFrame = [&] { scene.Destroy(b); };
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("a:frame", "b:frame", "a:after", "b:after", "a:draw", "b:draw",
                                     "b:disabled", "b:destroyed"));
    // Looked up by name because the pointer b must not be used once the Step has destroyed the
    // object.
    EXPECT_EQ(scene.Find("b"), nullptr);
}

TEST_F(HooksTest, ComponentAddedDuringAFrameStartsInTheNextOne) {
    SceneObject* a = scene.CreateObject("a");
    auto* ra = a->AddComponent<Recorder>(journal, "a");
    runtime.Step();
    journal.clear();
    // Keeps the second Step from creating another c, which would add entries to the last
    // expectation.
    bool added = false;
    ra->onFrame = [&] {
        if (!added)
            scene.CreateObject("c")->AddComponent<Recorder>(journal, "c");
        added = true;
    };
    runtime.Step();
    // Created and enabled run inside AddComponent, so they land between a's frame and after
    // entries; c has no frame, after or draw entry until the next Step.
    EXPECT_THAT(journal, ElementsAre("a:frame", "c:created", "c:enabled", "a:after", "a:draw"));
    journal.clear();
    runtime.Step();
    // c:first comes before a:frame although a is older, because pending first-active hooks run
    // ahead of the frame hooks.
    EXPECT_THAT(journal, ElementsAre("c:first", "a:frame", "c:frame", "a:after", "c:after",
                                     "a:draw", "c:draw"));
}

TEST_F(HooksTest, UpdatesRunInCreationOrderAcrossTheHierarchy) {
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* late = scene.CreateObject("late");
    SceneObject* child = scene.CreateObject("child", &parent->GetTransform());
    // The components are added in a different order from their objects, and the labels number that
    // order. The parent object is the oldest, but its component is added last and so runs last:
    // neither object age nor depth in the hierarchy counts.
    late->AddComponent<Recorder>(journal, "1");
    child->AddComponent<Recorder>(journal, "2");
    parent->AddComponent<Recorder>(journal, "3");
    runtime.Step();
    journal.clear();
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("1:frame", "2:frame", "3:frame", "1:after", "2:after",
                                     "3:after", "1:draw", "2:draw", "3:draw"));
}

TEST_F(HooksTest, ActivationFollowsTheHierarchy) {
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* on = scene.CreateObject("on", &parent->GetTransform());
    SceneObject* off = scene.CreateObject("off", &parent->GetTransform());
    // This clears off's own flag, so switching the parent on later must leave it inactive. The
    // object named on loses only its inherited activity and keeps ActiveSelf.
    off->SetActive(false);
    parent->SetActive(false);
    on->AddComponent<Recorder>(journal, "on");
    off->AddComponent<Recorder>(journal, "off");
    EXPECT_FALSE(on->ActiveInHierarchy());
    EXPECT_TRUE(on->ActiveSelf());

    parent->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("on:created", "on:enabled"));
    EXPECT_FALSE(off->ActiveInHierarchy());

    journal.clear();
    parent->SetActive(false);
    // Nothing is written for off: it was never active, so it has had no created or enabled hook to
    // be matched by a disabled one.
    EXPECT_THAT(journal, ElementsAre("on:disabled"));

    // Moving an active object under an inactive parent turns it off, and back on.
    journal.clear();
    SceneObject* loose = scene.CreateObject("loose");
    loose->AddComponent<Recorder>(journal, "loose");
    // The parent was switched off just above, so this move disables loose; the move to the root
    // then leaves no inactive ancestor and enables it again. Created is not repeated.
    loose->GetTransform().SetParent(&parent->GetTransform());
    loose->GetTransform().SetParent(nullptr);
    EXPECT_THAT(journal,
                ElementsAre("loose:created", "loose:enabled", "loose:disabled", "loose:enabled"));
}

TEST_F(HooksTest, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
    SceneObject* obj = scene.CreateObject("a");
    obj->SetActive(false);
    auto* r = obj->AddComponent<Recorder>(journal, "a");
    // Created depends on the object being active alone; enabled and the per-frame hooks also need
    // the component's own flag, so they wait for SetEnabled(true).
    r->SetEnabled(false);
    obj->SetActive(true);
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("a:created"));
    journal.clear();
    r->SetEnabled(true);
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("a:enabled", "a:first", "a:frame", "a:after", "a:draw"));
}

TEST_F(HooksTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    SceneObject* a = scene.CreateObject("a");
    auto* ra = a->AddComponent<Recorder>(journal, "a");
    scene.CreateObject("b")->AddComponent<Recorder>(journal, "b");
    int calls = 0;
    // Throws in the first of the two frames only, so exactly one message is logged. Since b runs
    // after a, its count of 2 shows that the throw did not cut the first frame short.
    ra->onFrame = [&] {
        if (calls++ == 0)
            throw std::runtime_error("boom");
    };
    runtime.Step(2);
    EXPECT_THAT(log.Of(LogType::Exception), ElementsAre("OnFrame: boom"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:frame"), 2);
}

TEST_F(HooksTest, AHookThatReactivatesStopsTheDeactivation) {
    struct Revive : Component {
        bool once = true;
        void OnDisabled() override {
            // The flag is cleared before SetActive is called, so only the first switch-off is
            // undone.
            if (std::exchange(once, false))
                Owner().SetActive(true);
        }
    };
    SceneObject* obj = scene.CreateObject("o");
    // Added ahead of the Recorder so that its hook turns the object back on before the
    // deactivation reaches the Recorder, which therefore notes neither a disabled nor a second
    // enabled.
    obj->AddComponent<Revive>();
    obj->AddComponent<Recorder>(journal, "b");
    obj->SetActive(false);
    EXPECT_TRUE(obj->ActiveInHierarchy());
    EXPECT_THAT(journal, ElementsAre("b:created", "b:enabled")); // b was never switched off
}

// Classes with some of the per-frame hooks. The scene visits each only for the ones it has,
// and the lists keep creation order through drops, compaction and re-enabling.
struct FrameOnly : Component {
    // Keeps a reference to the journal, which must outlive the component.
    FrameOnly(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
    std::vector<std::string>& journal;
    std::string name;
    void OnFrame() override { journal.push_back(name + ":frame"); }
};
struct FrameByInheritance : FrameOnly { // the hook comes from a base above Component
    using FrameOnly::FrameOnly;
};
struct LateOnly : Component {
    LateOnly(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
    std::vector<std::string>& journal;
    std::string name;
    void OnAfterFrame() override { journal.push_back(name + ":after"); }
    void OnDraw() override { journal.push_back(name + ":draw"); }
};
// Overrides nothing, so p1 and p2 hold places in creation order without ever writing to the
// journal.
struct NoPerFrameHooks : Component {};

TEST_F(HooksTest, EachPerFrameHookRunsOnTheComponentsThatHaveItInCreationOrder) {
    auto add = [&](const char* name) { return scene.CreateObject(name); };
    add("p1")->AddComponent<NoPerFrameHooks>();
    add("f1")->AddComponent<FrameOnly>(journal, "f1");
    add("l1")->AddComponent<LateOnly>(journal, "l1");
    auto* later = add("r")->AddComponent<Recorder>(journal, "r");
    later->SetEnabled(false); // waits its turn, then keeps its place
    add("p2")->AddComponent<NoPerFrameHooks>();
    add("i1")->AddComponent<FrameByInheritance>(journal, "i1");
    auto* doomed = add("l2")->AddComponent<LateOnly>(journal, "l2");
    add("f2")->AddComponent<FrameOnly>(journal, "f2");

    for (int frame = 0; frame < 3; ++frame) { // the first drops, the end of it compacts
        // In the first round this also drops what r noted while it was added and switched off
        // again.
        journal.clear();
        runtime.Step();
        EXPECT_THAT(journal, ElementsAre("f1:frame", "i1:frame", "f2:frame", "l1:after", "l2:after",
                                         "l1:draw", "l2:draw"))
            << "frame " << frame;
    }
    // Slots found after compaction: destroyed at once, it is never called again.
    scene.DestroyImmediate(doomed);
    later->SetEnabled(true);
    // Uses up r's enabled and first entries, so that the next frame shows only the steady order,
    // with r back between f1 and i1.
    runtime.Step();
    journal.clear();
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("f1:frame", "r:frame", "i1:frame", "f2:frame", "l1:after",
                                     "r:after", "l1:draw", "r:draw"));
}

TEST_F(HooksTest, SwitchedOnByAnEarlierUpdateItUpdatesInTheSameFrame) {
    SceneObject* before = scene.CreateObject("before");
    before->AddComponent<Recorder>(journal, "before");
    auto* a = scene.CreateObject("a")->AddComponent<Recorder>(journal, "a");
    SceneObject* after = scene.CreateObject("after");
    after->AddComponent<Recorder>(journal, "after");
    runtime.Step(3); // all first-activated; idle frames reuse what they found
    before->SetActive(false);
    after->SetActive(false);
    runtime.Step(3);
    // a was created between the two, so when its hook runs, the pass has gone by before and has
    // yet to reach after. Neither notes first again, as the opening frames already ran it.
    a->onFrame = [&] {
        before->SetActive(true);
        after->SetActive(true);
    };
    journal.clear();
    runtime.Step();
    // As creation order says: the later one still gets this frame's update, the earlier one
    // (already passed) its later hooks only.
    EXPECT_THAT(journal, ElementsAre("a:frame", "before:enabled", "after:enabled", "after:frame",
                                     "before:after", "a:after", "after:after", "before:draw",
                                     "a:draw", "after:draw"));
}

} // namespace
} // namespace engine
