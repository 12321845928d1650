#include "RopeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine::testing {
namespace {

using RopeSystemTest = RopeFixture;

std::vector<Vec3> Snapshot(const Rope& rope) {
    std::vector<Vec3> out;
    for (int i = 0; i < rope.ParticleCount(); ++i)
        out.push_back(rope.Particle(i));
    return out;
}

TEST_F(RopeSystemTest, StepsOnlyEnabledRopesAndChainsOfItsScene) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    runtime.Step(10);

    b.rope->SetEnabled(false);
    const std::vector<Vec3> frozen = Snapshot(*b.rope);
    b.end->SetPosition({4, 6, 0});
    runtime.Step(10);
    EXPECT_EQ(Snapshot(*b.rope), frozen);

    // Back on, it goes on from where it was rather than being laid out again.
    b.rope->SetEnabled(true);
    EXPECT_EQ(Snapshot(*b.rope), frozen);
    runtime.Step();
    EXPECT_EQ(b.rope->Particle(20), Vec3(4, 6, 0));

    b.chain->SetEnabled(false);
    const Vec3 link = b.chain->Links()[0]->GetTransform().Position();
    runtime.Step(10);
    EXPECT_EQ(b.chain->Links()[0]->GetTransform().Position(), link);

    // A rope of another scene is left to that scene's step.
    Clock otherClock;
    Scene other(otherClock);
    SceneObject* object = other.CreateObject("Elsewhere");
    object->SetActive(false);
    auto* elsewhere = object->AddComponent<Rope>();
    elsewhere->startAnchor = &other.CreateObject("Start")->GetTransform();
    elsewhere->endAnchor = &other.CreateObject("End")->GetTransform();
    elsewhere->endAnchor->SetPosition({1, 0, 0});
    elsewhere->SetRestLength(2.0f);
    object->SetActive(true);
    const std::vector<Vec3> still = Snapshot(*elsewhere);
    runtime.Step(10);
    EXPECT_EQ(Snapshot(*elsewhere), still);
    otherClock.Advance(Runtime::kDefaultStepNs);
    ropes.Step(other, otherClock);
    EXPECT_NE(Snapshot(*elsewhere), still);
}

// A link that does something drastic the moment it is shown.
class Trap : public Component {
public:
    explicit Trap(std::function<void()>& action) : action_(action) {}

protected:
    void OnEnabled() override {
        if (action_)
            std::exchange(action_, nullptr)(); // once
    }

private:
    std::function<void()>& action_;
};

// A link shown during the rope step destroys a bridge, its own or one stepped after it, or
// makes a new one; the step goes on safely and every bridge left is placed.
TEST_F(RopeSystemTest, BridgesDestroyedOrMadeDuringTheStepAreSafe) {
    std::function<void()> action;
    linkTemplate = std::make_shared<Template>(
        "Link", [&action](SceneObject& root) { root.AddComponent<Trap>(action); });
    struct Case {
        const char* name;
        std::function<void(Bridge& own, Bridge& next)> act;
        bool ownGone, nextGone;
        bool nextShown; // still has its rope and chain, and is active
    };
    const Case cases[] = {
        {"own bridge", [this](Bridge& own, Bridge&) { scene.DestroyImmediate(own.object); }, true,
         false, true},
        {"next bridge", [this](Bridge&, Bridge& next) { scene.DestroyImmediate(next.object); },
         false, true, false},
        {"next rope", [this](Bridge&, Bridge& next) { scene.DestroyImmediate(next.rope); }, false,
         false, false},
        {"next chain", [this](Bridge&, Bridge& next) { scene.DestroyImmediate(next.chain); }, false,
         false, false},
        {"deactivates next", [](Bridge&, Bridge& next) { next.object->SetActive(false); }, false,
         false, false},
        {"makes a bridge",
         [this](Bridge&, Bridge&) {
             MakeBridge({0, 9, 0}, {2, 9, 0}, 3.0f);
         },
         false, false, true},
    };
    // Placed in this frame: every link the length needs, on the rope as it is now.
    auto expectPlaced = [](const Bridge& b) {
        ASSERT_EQ(b.chain->ActiveLinkCount(), 12);
        for (int i = 0; i < 12; ++i) {
            const Transform& link = b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
            const Vec3 middle = (b.rope->Particle(i) + b.rope->Particle(i + 1)) * 0.5f;
            EXPECT_LT(Vec3::Distance(link.Position(), middle), 1e-5f) << i;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge own = MakeBridge({0, 5, 0}, {4, 5, 0}, 2.0f);
        Bridge next = MakeBridge({0, 5, 2}, {4, 5, 2}, 2.0f);
        Bridge last = MakeBridge({0, 5, 4}, {4, 5, 4}, 2.0f);
        runtime.Step();
        const Handle<SceneObject> ownObject = own.object, nextObject = next.object;
        const Handle<Rope> nextRope = next.rope;
        const Handle<RopeChain> nextChain = next.chain;

        action = [&] { c.act(own, next); };
        // All three grow; the first link shown is the own bridge's.
        for (Bridge* b : {&own, &next, &last})
            b->cursor->SetLength(3.0f);
        runtime.Step();
        EXPECT_FALSE(action);
        if (!c.ownGone)
            expectPlaced(own);
        if (c.nextShown)
            expectPlaced(next);
        expectPlaced(last);

        runtime.Step(3);
        EXPECT_EQ(!ownObject, c.ownGone);
        EXPECT_EQ(!nextObject, c.nextGone);
        if (nextChain && !nextRope) {
            // A chain that lost its rope shows nothing.
            EXPECT_EQ(nextChain->ActiveLinkCount(), 0);
            for (const Handle<SceneObject>& link : nextChain->Links())
                EXPECT_FALSE(link->ActiveSelf());
        }
        scene.Clear(false);
        runtime.Step();
    }
    EXPECT_TRUE(log.Of({LogType::Error, LogType::Exception}).empty());
}

} // namespace
} // namespace engine::testing
