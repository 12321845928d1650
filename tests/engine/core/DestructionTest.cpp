/*
 * Exercises how scene objects and components are destroyed: at the end of the frame, at once,
 * after a delay in game time, and through a scene reload or clear. Recorder components write their
 * callbacks to a shared journal, which shows the order of events, while handles show when a target
 * is gone. Deferred cases need a runtime step before their effect can be seen; immediate ones are
 * checked straight after the call.
 */
#include "Recorder.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneRegistry.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::testing::LogCapture;
using engine::testing::Recorder;
using ::testing::ElementsAre;

namespace engine {
namespace {

class DestructionTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the runtime, whose teardown still writes to it
    // Frames of 10 ms, so 100 steps make one second of real time.
    Runtime runtime{10 * Clock::kNsPerMs};
    Scene& scene = runtime.GetScene();
};

TEST_F(DestructionTest, DeferredDestructionWaitsForTheEndOfTheFrame) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", &parent->GetTransform());
    child->AddComponent<Recorder>(journal, "child");
    Handle<SceneObject> hp(parent), hc(child);

    scene.Destroy(parent);
    EXPECT_TRUE(hp);
    EXPECT_EQ(scene.Find("child"), child);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1u);
    // No disabled or destroyed entry yet: a pending object is still live, findable and attached.
    EXPECT_THAT(journal, ElementsAre("child:created", "child:enabled"));

    runtime.Step();
    EXPECT_FALSE(hp);
    // Only the parent was named, but its child goes with it.
    EXPECT_FALSE(hc);
    EXPECT_EQ(scene.Find("parent"), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(DestructionTest, ImmediateDestructionRunsHooksAndClearsHandlesAtOnce) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", &parent->GetTransform());
    auto* r = child->AddComponent<Recorder>(journal, "child");
    Handle<SceneObject> hc(child);
    Handle<Recorder> hr(r);
    Handle<Transform> ht(&child->GetTransform());

    scene.DestroyImmediate(child);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(ht);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
    EXPECT_THAT(journal,
                ElementsAre("child:created", "child:enabled", "child:disabled", "child:destroyed"));
    // Asking again, or deferring after the fact, is harmless.
    scene.DestroyImmediate(hc.Get());
    runtime.Step();
    // The parent is what remains; destroying a child leaves it alone.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(DestructionTest, HandlesCompareLikeNoneOnceTheirTargetsAreGone) {
    Handle<SceneObject> a(scene.CreateObject("a"));
    Handle<SceneObject> b(scene.CreateObject("b"));
    EXPECT_FALSE(a == b);
    scene.DestroyImmediate(a.Get());
    scene.DestroyImmediate(b.Get());
    // Two live targets differ, but a handle whose target is gone reads as null, so two such
    // handles are equal whatever they once pointed to.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == nullptr);
    EXPECT_FALSE(Handle<SceneObject>());
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* obj = scene.CreateObject("a");
    auto* first = obj->AddComponent<Recorder>(journal, "1");
    obj->AddComponent<Recorder>(journal, "2");
    runtime.Step();
    journal.clear();
    scene.Destroy(first);
    runtime.Step();
    // Callbacks run phase by phase across the components, not component by component. The doomed
    // one still gets its whole frame, draw included, before it is disabled and destroyed.
    EXPECT_THAT(journal, ElementsAre("1:frame", "2:frame", "1:after", "2:after", "1:draw", "2:draw",
                                     "1:disabled", "1:destroyed"));
    EXPECT_EQ(obj->GetComponents<Recorder>().size(), 1u);
    journal.clear();
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("2:frame", "2:after", "2:draw"));
}

TEST_F(DestructionTest, TimedDestructionWaitsInGameTime) {
    Handle<SceneObject> obj(scene.CreateObject("a"));
    runtime.GetClock().SetTimeScale(0.5f);
    // Each 10 ms step is 5 ms of game time, so the delay is up at step 200. After 199 steps 0.995
    // s have passed, after 201 steps 1.005 s; the exact boundary is left out because rounding
    // could tip it either way.
    scene.Destroy(obj.Get(), 1.0f); // 2 s of real time at half speed
    runtime.Step(199);
    EXPECT_TRUE(obj);
    runtime.Step(2);
    EXPECT_FALSE(obj);
}

TEST_F(DestructionTest, DestructionInsideADestroyHookHappensInTheSameStep) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    // Asks for another deferred destruction while the first is being carried out, so the pending
    // list grows while it is worked through.
    struct Chain : Component {
        SceneObject* next = nullptr;
        void OnDestroyed() override { GetScene().Destroy(next); }
    };
    a->AddComponent<Chain>()->next = b;
    Handle<SceneObject> hb(b);
    scene.Destroy(a);
    runtime.Step();
    EXPECT_FALSE(hb);
}

TEST_F(DestructionTest, ReloadKeepsObjectsMarkedToSurvive) {
    const LogCapture quiet;
    int builds = 0;
    // The builder holds a reference to the local counter and the registry is static, so the
    // registry is cleared before this test returns.
    SceneRegistry::Register("Test", [&](Scene& s) {
        ++builds;
        s.CreateObject("built");
    });
    runtime.LoadScene("Test");
    SceneObject* keeper = scene.CreateObject("keeper");
    keeper->SetSurvivesReload(true);
    Handle<SceneObject> built(scene.Find("built"));
    Handle<SceneObject> hk(keeper);

    // Asked for inside a frame, the reload waits for the end of it.
    auto* r = scene.CreateObject("asker")->AddComponent<Recorder>(journal, "asker");
    // The component asking for the reload is itself removed by it, which is why the work cannot
    // happen inside its own callback.
    r->onFrame = [&] { runtime.ReloadScene(); };
    runtime.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(built);
    EXPECT_TRUE(hk);
    // The old handle is empty, so this is a new object from the second build.
    EXPECT_NE(scene.Find("built"), nullptr);
    EXPECT_EQ(scene.Find("asker"), nullptr);

    runtime.LoadScene("Nowhere");
    // A name nobody registered leaves the current scene and its objects as they were.
    EXPECT_EQ(runtime.ActiveSceneName(), "Test");
    EXPECT_NE(scene.Find("built"), nullptr);
    SceneRegistry::Clear();
}

TEST_F(DestructionTest, HooksThatDestroyAnAncestorOrSpawnObjectsAreSafe) {
    const LogCapture quiet;
    // Destroys the parent from inside the child's own destruction, so teardown comes back to a
    // child that is already on its way out.
    struct KillParent : Component {
        void OnDestroyed() override {
            GetScene().DestroyImmediate(&GetTransform().Parent()->Owner());
        }
    };
    struct Spawn : Component {
        void OnDestroyed() override { GetScene().CreateObject("debris"); }
    };
    SceneObject* p = scene.CreateObject("p");
    scene.CreateObject("q");
    SceneObject* a = scene.CreateObject("a", &p->GetTransform());
    a->AddComponent<KillParent>();
    scene.DestroyImmediate(a);
    // Both p and a are gone, each once, and the unrelated q is left.
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_NE(scene.Find("q"), nullptr);

    // Objects made by destroy hooks while the scene is cleared go too.
    scene.CreateObject("s")->AddComponent<Spawn>();
    // Objects created by a hook during the clear must be caught too, or the debris would still be
    // counted below.
    scene.Clear(true);
    EXPECT_EQ(scene.ObjectCount(), 0u);

    // A destroyed object takes no new parent and no new components.
    SceneObject* dead = scene.CreateObject("dead");
    SceneObject* x = scene.CreateObject("x");
    scene.DestroyImmediate(dead);
    // The parent is refused, so x stays a root instead of hanging below a dead object.
    x->GetTransform().SetParent(&dead->GetTransform());
    EXPECT_EQ(x->GetTransform().Parent(), nullptr);
    Handle<Recorder> late(dead->AddComponent<Recorder>(journal, "late"));
    EXPECT_FALSE(late);
    runtime.Step(2);
    // The refused recorder never wrote even its created entry, and two steps bring no late
    // callbacks.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.Roots().size(), 1u);
}

} // namespace
} // namespace engine
