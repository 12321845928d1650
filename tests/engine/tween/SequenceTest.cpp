/*
 * Checks sequences, which place tweens, intervals, callbacks and other sequences on one timeline
 * and play them as a single tween. A tween added to a sequence leaves the manager, so from then on
 * the sequence drives it. Step runs frames of 0.125 s, and the durations are binary fractions, so
 * many values can be compared exactly. Several tests write events to the journal and expect them
 * in one precise order.
 */
#include "TweenFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {
namespace {

using Sequences = TweenFixture;
using Journal = std::vector<std::string>;

class Probe {
public:
    float value = 0;
    std::shared_ptr<FloatTween> To(float to, float duration) {
        // Both lambdas hold this, so the Probe must stay alive and in place for as long as the
        // tween can run.
        auto t = tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, to,
                                   duration);
        // Makes the value follow time directly: To(1, 0.5f) stands at 0.25 after one frame.
        t->SetEase(Ease::Linear);
        return t;
    }
};

TEST_F(Sequences, AppendJoinAndInsertPlaceItemsOnTheTimeline) {
    Probe a, b, c, d;
    auto ta = a.To(1, 0.5f), tb = b.To(1, 0.25f), tc = c.To(1, 0.5f), td = d.To(1, 0.25f);
    // tweens:: names the factory functions, while tweens. is the fixture's manager. Lookup before
    // :: passes over variables, so the two do not clash.
    auto seq = tweens::Sequence();
    EXPECT_EQ(seq->GetEase(), Ease::Linear);
    // Join starts b together with a, the item added before it; Append puts c after the end reached
    // so far, so the length is 0.5 + 0.5 = 1.
    seq->Append(ta).Join(tb).Append(tc).Insert(0.25f, td);
    EXPECT_EQ(seq->Duration(), 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "children leave the manager";

    std::vector<std::pair<std::string, int>> starts, ends;
    auto watch = [&](Tween& t, std::string name) {
        // name is copied because the callbacks outlive this call to watch.
        t.OnStart([&, name] { starts.emplace_back(name, frame); });
        t.OnComplete([&, name] { ends.emplace_back(name, frame); });
    };
    watch(*ta, "a");
    watch(*tb, "b");
    watch(*tc, "c");
    watch(*td, "d");
    watch(*seq, "seq");
    Step(8);
    using Marks = std::vector<std::pair<std::string, int>>;
    // Frame n ends at n * 0.125 s: a and b start at 0, d at 0.25, c at 0.5.
    EXPECT_EQ(starts, (Marks{{"seq", 1}, {"a", 1}, {"b", 1}, {"d", 2}, {"c", 4}}));
    EXPECT_EQ(ends, (Marks{{"b", 2}, {"a", 4}, {"d", 4}, {"c", 8}, {"seq", 8}}));
    EXPECT_EQ(c.value, 1.0f);
}

TEST_F(Sequences, ChildDelaysAndIntervalsShiftTheTimeline) {
    Probe a, b;
    auto seq = tweens::Sequence();
    auto ta = a.To(1, 0.25f);
    ta->SetDelay(0.25f);
    int callbackFrame = 0;
    seq->Append(ta)            // 0.25 .. 0.5 after its own delay
        .AppendInterval(0.25f) // to 0.75
        .AppendCallback([&] { callbackFrame = frame; })
        .Join(b.To(1, 0.25f))    // with the callback, at 0.75
        .PrependInterval(0.25f); // everything 0.25 later
    // Delay, a, interval and b take 0.25 each, and the prepended interval adds another 0.25. The
    // callback takes no time.
    EXPECT_EQ(seq->Duration(), 1.25f);
    Step(3);
    EXPECT_FALSE(ta->IsStarted());
    Step(1); // 0.5
    // The shift puts a's movement at 0.5 to 0.75: it starts in frame 4, still at 0, and is halfway
    // in frame 5.
    EXPECT_TRUE(ta->IsStarted());
    EXPECT_EQ(a.value, 0.0f);
    Step(1);
    EXPECT_EQ(a.value, 0.5f);
    Step(2);
    EXPECT_EQ(callbackFrame, 0);
    Step(1);
    EXPECT_EQ(callbackFrame, 8);
    EXPECT_EQ(b.value, 0.0f);
    Step(2);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(Sequences, ChildrenCaptureStartValuesWhenReached) {
    Transform& node = scene.CreateObject("node")->GetTransform();
    auto first = tweens::LocalMoveX(node, 1.0f, 0.5f);
    auto second = tweens::LocalMoveX(node, 3.0f, 0.5f);
    second->SetEase(Ease::Linear);
    auto seq = tweens::Sequence();
    seq->Append(first).Append(second);
    Step(6); // 0.75: the second is halfway, from where the first landed
    EXPECT_EQ(second->StartValue(), 1.0f);
    // 1 + (3 - 1) * 0.5 = 2. With a start value read at creation, which was 0, this would be 1.5.
    EXPECT_EQ(node.LocalPosition().x, 2.0f);
    Step(2);
    EXPECT_EQ(node.LocalPosition().x, 3.0f);
}

TEST_F(Sequences, OneLongUpdateRunsEverythingInTimelineOrder) {
    Transform& node = scene.CreateObject("node")->GetTransform();
    auto later = tweens::LocalMoveX(node, 3.0f, 0.5f);
    auto earlier = tweens::LocalMoveX(node, 1.0f, 0.5f);
    auto seq = tweens::Sequence();
    // Added out of order; ties at 0.5 go in the order added.
    seq->Insert(0.5f, later)
        .Insert(0, earlier)
        .InsertCallback(0.25f, [&] { journal.push_back("cb@0.25"); })
        .InsertCallback(0.5f, [&] { journal.push_back("cb@0.5"); });
    Record(*later, "later");
    Record(*earlier, "earlier");
    Record(*seq, "seq");
    // An update far beyond the end still goes through the timeline in order, so earlier completes
    // before later starts, and later begins from 1. The sequence reports one update, after its
    // children.
    tweens.Update(10.0f, 10.0f);
    EXPECT_EQ(journal, (Journal{"seq:start", "earlier:start", "earlier:update", "cb@0.25",
                                "earlier:update", "earlier:complete", "earlier:kill", "later:start",
                                "later:update", "cb@0.5", "later:update", "later:complete",
                                "later:kill", "seq:update", "seq:complete", "seq:kill"}));
    EXPECT_EQ(later->StartValue(), 1.0f);
    EXPECT_EQ(node.LocalPosition().x, 3.0f);
}

TEST_F(Sequences, EmptySequenceCompletesOnTheNextUpdate) {
    auto seq = tweens::Sequence();
    int completed = 0;
    seq->OnComplete([&] { ++completed; });
    EXPECT_EQ(completed, 0);
    // Completion waits for an update, which leaves time to add items after creation.
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(Sequences, DestroyedChildTargetStopsOnlyThatChild) {
    Transform& doomed = scene.CreateObject("doomed")->GetTransform();
    Transform& kept = scene.CreateObject("kept")->GetTransform();
    auto lost = tweens::LocalMoveX(doomed, 5.0f, 1.0f);
    auto other = tweens::LocalMoveX(kept, 5.0f, 1.0f);
    auto seq = tweens::Sequence();
    seq->Append(lost).Join(other);
    Record(*lost, "lost");
    Record(*seq, "seq");
    Step(2);
    // From here on nothing may come from lost, not even its kill, while the sequence plays its six
    // remaining frames to the unchanged end at 1.0.
    journal.clear();
    scene.DestroyImmediate(&doomed.Owner());
    scene.RunDestructions();
    Step(6);
    EXPECT_EQ(journal, (Journal{"seq:update", "seq:update", "seq:update", "seq:update",
                                "seq:update", "seq:update", "seq:complete", "seq:kill"}));
    EXPECT_FALSE(lost->IsActive());
    EXPECT_FALSE(lost->IsComplete());
    EXPECT_EQ(kept.LocalPosition().x, 5.0f);
}

TEST_F(Sequences, DestroyedSequenceTargetStopsEverythingQuietly) {
    SceneObject* owner = scene.CreateObject("owner");
    Probe a;
    auto child = a.To(1, 1.0f);
    auto seq = tweens::Sequence();
    // Only the sequence is given the owner as target. The child writes to a, so it stops because
    // its sequence does.
    seq->Append(child).SetTarget(*owner);
    Record(*child, "child");
    Record(*seq, "seq");
    Step(2);
    journal.clear();
    scene.DestroyImmediate(owner);
    Step(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->IsActive());
    // Two of eight frames were played, and the value stays there instead of landing.
    EXPECT_EQ(a.value, 0.25f);
}

TEST_F(Sequences, TargetDestroyedByAnItemStopsTheRestQuietly) {
    // Flat, and with the destroying callback one sequence further down.
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "flat");
        journal.clear();
        SceneObject* owner = scene.CreateObject("owner");
        Probe a;
        auto child = a.To(1, 1.0f);
        auto seq = tweens::Sequence();
        // In the flat round both names mean the same sequence, so one of its own items destroys
        // its target.
        auto inner = nested ? tweens::Sequence() : seq;
        inner->AppendInterval(0.25f)
            .AppendCallback([&] {
                journal.push_back("destroy");
                scene.DestroyImmediate(owner);
            })
            .InsertCallback(0.25f, [&] { journal.push_back("after"); });
        seq->Insert(0, child).SetTarget(*owner);
        if (nested)
            seq->Insert(0, inner);
        seq->OnUpdate([&] { journal.push_back("seq:update"); });
        child->OnKill([&] { journal.push_back("child:kill"); });
        Step(3);
        // Frame 1 gives the one seq:update. In frame 2 the child reaches 0.25, then the callback
        // destroys the owner; the callback tied with it, the sequence's update and the child's
        // kill are all left out.
        EXPECT_EQ(journal, (Journal{"seq:update", "destroy"}));
        EXPECT_FALSE(seq->IsActive());
        EXPECT_FALSE(inner->IsActive());
        EXPECT_FALSE(child->IsActive());
        EXPECT_EQ(a.value, 0.25f);
        scene.RunDestructions();
    }
}

TEST_F(Sequences, SequencesNest) {
    Probe a, b, c;
    auto inner = tweens::Sequence();
    inner->Append(b.To(1, 0.25f)).Append(c.To(1, 0.25f));
    auto outer = tweens::Sequence();
    outer->Append(a.To(1, 0.5f)).Append(inner);
    EXPECT_EQ(outer->Duration(), 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // At 0.625 s a has landed and b is 0.125 into its 0.25.
    Step(5);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 0.5f);
    EXPECT_EQ(c.value, 0.0f);
    Step(3);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_TRUE(inner->IsComplete());
    EXPECT_TRUE(outer->IsComplete());
}

TEST_F(Sequences, KillEndsTheChildrenAndKillCompletingLandsThem) {
    Probe a, b;
    auto seq = tweens::Sequence();
    auto ta = a.To(2, 0.5f), tb = b.To(3, 0.5f);
    seq->Append(ta).Append(tb);
    Record(*tb, "b");
    Record(*seq, "seq");
    Step(1);
    journal.clear();
    // Acts at once, without a step, and still plays the rest of the timeline, so b starts and
    // updates before it lands.
    seq->Complete();
    EXPECT_EQ(a.value, 2.0f);
    EXPECT_EQ(b.value, 3.0f);
    // b shows its start as a lands, then lands itself.
    EXPECT_EQ(journal, (Journal{"b:start", "b:update", "b:update", "b:complete", "b:kill",
                                "seq:update", "seq:complete", "seq:kill"}));

    Probe c;
    auto killed = tweens::Sequence();
    auto tc = c.To(1, 0.5f);
    killed->Append(tc);
    Step(1);
    // Kill leaves values as they are: c keeps the 0.25 from its one frame.
    killed->Kill();
    EXPECT_FALSE(tc->IsActive());
    EXPECT_FALSE(tc->IsComplete());
    Step(4);
    EXPECT_EQ(c.value, 0.25f);
}

TEST_F(Sequences, AChildsCallbackMayEndItsSequence) {
    Probe a, b, c;
    auto completed = tweens::Sequence();
    auto ta = a.To(1, 0.5f), tb = b.To(2, 0.5f);
    completed->Append(ta).Append(tb);
    // Calls Complete from inside the sequence's own update, while ta is still being handled.
    ta->OnUpdate([&] { completed->Complete(); });
    auto killed = tweens::Sequence();
    auto tc = c.To(1, 0.5f);
    killed->Append(tc).AppendCallback([&] { journal.push_back("late callback"); });
    // The start is reported before the first write, so c stays at 0, and the callback further
    // along the timeline must not run.
    tc->OnStart([&] { killed->Kill(); });
    Step(2);
    EXPECT_TRUE(completed->IsComplete());
    EXPECT_TRUE(ta->IsComplete());
    EXPECT_TRUE(tb->IsComplete());
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 2.0f);
    EXPECT_FALSE(killed->IsActive());
    EXPECT_FALSE(tc->IsActive());
    EXPECT_EQ(c.value, 0.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Sequences, AnEaseBendsTheWholeTimeline) {
    Probe a;
    auto seq = tweens::Sequence();
    seq->Append(a.To(1, 1.0f)).SetEase(Ease::InQuad);
    Step(4);
    // Halfway through, InQuad gives 0.5 * 0.5 = 0.25 as the place on the timeline, and the linear
    // child shows that directly.
    EXPECT_FLOAT_EQ(a.value, 0.25f);
    Step(4);
    EXPECT_EQ(a.value, 1.0f);
}

TEST_F(Sequences, BadAdditionsAreRefused) {
    Probe a, b;
    auto seq = tweens::Sequence();
    auto ta = a.To(1, 0.5f);
    seq->Append(ta);
    // Each refused addition logs one error and leaves the items alone; reasons lists them in the
    // order they are made here.
    seq->Append(ta);  // twice
    seq->Append(seq); // itself
    seq->Append(nullptr);
    auto outer = tweens::Sequence();
    outer->Append(seq);
    seq->Append(outer); // inside a sequence its layout is fixed (and this would be a loop)
    auto started = b.To(1, 0.5f);
    // Starts both outer and the tween running on its own, which the next two refusals depend on.
    Step();
    outer->Append(started); // outer has started
    auto fresh = tweens::Sequence();
    fresh->Append(started); // started on its own already
    const char* reasons[] = {"already belongs", "itself",  "no tween",
                             "inside another",  "started", "already started"};
    const std::vector<std::string> errors = Errors();
    // Must end the test on a mismatch, since the loop uses the error's index to read reasons.
    ASSERT_EQ(errors.size(), std::size(reasons));
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find(reasons[i]), std::string::npos) << errors[i];
    EXPECT_EQ(seq->ItemCount(), 1u);
    EXPECT_EQ(outer->ItemCount(), 1u);
    EXPECT_EQ(outer->Duration(), 0.5f);
    Step(4);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_TRUE(outer->IsComplete());
}

} // namespace
} // namespace engine::testing
