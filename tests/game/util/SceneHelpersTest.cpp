/*
 * Runs the scene, tween and callback helpers of the game against a live runtime. Each test gets
 * its own fixture, builds a small object tree through Make, calls a helper and compares names,
 * pointers or counts with what the scene then holds. Time moves only when a test steps the
 * runtime, so deferred deletions and tweens can be checked both before and after they take effect.
 */
#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/util/CallbackExtention.h"
#include "game/util/Helper.h"
#include "game/util/TransformExtentions.h"
#include "game/util/TweenExtentions.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace game {
namespace {

class Marker : public engine::Component {};

class SceneHelpersTest : public ::testing::Test {
protected:
    // Resources is reached through static calls, not through the fixture's runtime, so templates
    // registered by one test are dropped here before the next test registers its own.
    void TearDown() override { engine::Resources::Clear(); }

    engine::SceneObject* Make(const char* name, engine::SceneObject* parent = nullptr) {
        return scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    static std::vector<std::string> Names(const std::vector<engine::Transform*>& list) {
        std::vector<std::string> names;
        for (auto* t : list)
            names.push_back(t->Owner().Name());
        return names;
    }

    engine::Runtime runtime;
    // Refers into the runtime, which must therefore stay declared above it.
    engine::Scene& scene = runtime.GetScene();
    engine::testing::LogCapture log; // the test body only, not the runtime's start or teardown
};

TEST_F(SceneHelpersTest, GetChildObjectSearchesDepthFirstFromTheRoot) {
    engine::SceneObject* root = Make("x");
    engine::SceneObject* a = Make("a", root);
    // Shares the root's name, so the result shows where the search began: from the root it is the
    // root, from a it is this object.
    engine::SceneObject* deep = Make("x", a);
    engine::SceneObject* hidden = Make("h", root);
    hidden->SetActive(false);

    EXPECT_EQ(Helper::getChildObject(*root, "x", false), root); // itself first
    EXPECT_EQ(Helper::getChildObject(*a, "x", false), deep);
    EXPECT_EQ(Helper::getChildObject(*root, "h", false), nullptr);
    EXPECT_EQ(Helper::getChildObject(*root, "h", true), hidden);
    EXPECT_EQ(Helper::getChildObject(*root, "X", true), nullptr); // case matters
}

TEST_F(SceneHelpersTest, CreateFromResourcesCopiesOrLogsTheMissingPath) {
    EXPECT_EQ(Helper::CreateFromResources("UI/Nothing"), nullptr);
    // ElementsAre wants exactly this one message, so a second log line would fail the test too.
    EXPECT_THAT(log.Messages(), ElementsAre("can't find object in resources:UI/Nothing"));

    engine::Resources::RegisterTemplate(std::make_shared<engine::Template>(
        "WinScreen", [](engine::SceneObject& root) { root.AddComponent<Marker>(); }));
    engine::SceneObject* copy = Helper::CreateFromResources("WinScreen");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    // The component comes from the template's build function, so finding it shows that the
    // function ran on the copy.
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneHelpersTest, CreateFromResourcesOnceKeepsOneCopy) {
    engine::Resources::RegisterTemplate(std::make_shared<engine::Template>(
        "MessageBox", [](engine::SceneObject& root) { root.AddComponent<Marker>(); }));
    Marker* first = Helper::CreateFromResourcesOnce<Marker>("MessageBox");
    ASSERT_NE(first, nullptr);
    // The template is still registered; the null comes from the Marker already in the scene.
    EXPECT_EQ(Helper::CreateFromResourcesOnce<Marker>("MessageBox"), nullptr);
    EXPECT_EQ(scene.FindComponents<Marker>().size(), 1u);

    // Takes the first copy out at once, so the next call can succeed without a frame being
    // stepped.
    scene.DestroyImmediate(&first->Owner());
    EXPECT_NE(Helper::CreateFromResourcesOnce<Marker>("MessageBox"), nullptr);
    EXPECT_EQ(Helper::CreateFromResourcesOnce<Marker>("Missing"), nullptr);
}

// A copy leaving at the end of the frame (a closing screen) no longer blocks the next one.
TEST_F(SceneHelpersTest, CreateFromResourcesOnceLooksPastACopyOnItsWayOut) {
    engine::Resources::RegisterTemplate(std::make_shared<engine::Template>(
        "MessageBox", [](engine::SceneObject& root) { root.AddComponent<Marker>(); }));
    Marker* first = Helper::CreateFromResourcesOnce<Marker>("MessageBox");
    ASSERT_NE(first, nullptr);
    // No step follows, so the first copy is still on its way out when the next one is asked for.
    scene.Destroy(&first->Owner());
    Marker* next = Helper::CreateFromResourcesOnce<Marker>("MessageBox");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(Helper::CreateFromResourcesOnce<Marker>("MessageBox"), nullptr);
}

TEST_F(SceneHelpersTest, ChildrenAreFoundAndDeletedUnderTheInactiveRule) {
    engine::SceneObject* root = Make("root");
    Make("a", root);
    engine::SceneObject* b = Make("b", root);
    // A grandchild: it is missing from the lists below, which hold direct children only.
    Make("b1", b);
    Make("c", root)->SetActive(false);
    engine::Transform& t = root->GetTransform();

    EXPECT_THAT(Names(TransformExtentions::FindChildrens(t, false)), ElementsAre("a", "b"));
    EXPECT_THAT(Names(TransformExtentions::FindChildrens(t, true)), ElementsAre("a", "b", "c"));

    TransformExtentions::DeleteChildrens(t, false);
    EXPECT_EQ(t.ChildCount(), 3u); // still there for the rest of the frame
    runtime.Step();
    EXPECT_THAT(Names(TransformExtentions::FindChildrens(t, true)), ElementsAre("c"));

    TransformExtentions::DeleteChildrensImmediate(t, true);
    EXPECT_EQ(t.ChildCount(), 0u);
    // Only root is left. b1 was never listed as a child, so this count also shows that it went
    // together with b.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneHelpersTest, OnCompleteAsyncFollowsTheTween) {
    engine::Transform& t = Make("mover")->GetTransform();
    // The coroutine keeps its own copy of the tween pointer but only a reference to done, so each
    // flag has to outlive the coroutine that may set it.
    auto completes = [](engine::TweenPtr tween, bool& done) -> engine::Task<void> {
        co_await TweenExtentions::OnCompleteAsync(tween);
        done = true;
    };

    bool done = false;
    completes(engine::tweens::Move(t, {1, 0, 0}, 0.1f), done);
    // At a step of 1/60 s the 0.1 s tween needs about 6 frames: 5 steps reach 0.083 s, and the 2
    // after them pass the end at 0.117 s.
    runtime.Step(5);
    EXPECT_FALSE(done);
    runtime.Step(2);
    EXPECT_TRUE(done);

    bool killedDone = false;
    auto killed = engine::tweens::Move(t, {2, 0, 0}, 0.1f);
    // The task is kept here so that it can be asked whether it completed.
    engine::Task<void> pending = completes(killed, killedDone);
    killed->Kill();
    // Far more frames than the tween would have needed, so the flag stays false because of the
    // kill and not for lack of time.
    runtime.Step(20);
    EXPECT_FALSE(killedDone);
    EXPECT_FALSE(pending.IsCompleted());

    bool finishedDone = false;
    // With no duration the tween ends in the single step below, before anything waits on it.
    auto finished = engine::tweens::Move(t, {3, 0, 0}, 0.0f);
    runtime.Step();
    completes(finished, finishedDone); // already ended: pending for good
    runtime.Step(5);
    EXPECT_FALSE(finishedDone);
}

TEST_F(SceneHelpersTest, CallCallbackRunsTheStoredCallbackEachTime) {
    auto* c = Make("screen")->AddComponent<CallbackExtention>();
    c->CallCallback(); // none set: nothing happens
    int calls = 0;
    c->SetCallback([&] { ++calls; });
    c->CallCallback();
    c->CallCallback();
    EXPECT_EQ(calls, 2);
    // Still set after two calls, so running the callback does not use it up.
    EXPECT_TRUE(static_cast<bool>(c->GetCallback()));
}

} // namespace
} // namespace game
