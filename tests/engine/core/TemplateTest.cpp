/*
 * Checks that Template, given a name and a builder that fills a root object, hands out objects
 * whose hooks see the finished result. Each test makes its own Runtime, then asks for copies or
 * for the prototype and reads back poses, component values, journals or logged messages.
 * Components set up by a builder get no hooks while it is still running.
 */
#include "Recorder.h"

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using engine::testing::LogCapture;
using engine::testing::Recorder;
using ::testing::ElementsAre;

namespace engine {
namespace {

// Keeps what value was when OnCreated ran; a seenAtCreation of -1 means that the hook never ran.
class Value : public Component {
public:
    int value = 0;
    int seenAtCreation = -1;

protected:
    void OnCreated() override { seenAtCreation = value; }
};

TEST(TemplateTest, CopiesAreCompleteBeforeTheirHooksRun) {
    std::vector<std::string> journal;
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    Template pin("Pin", [&](SceneObject& root) {
        root.GetTransform().SetLocalPosition({1, 2, 3});
        root.AddComponent<Recorder>(journal, "root");
        // The value is set after AddComponent returns. A created hook run inside that call would
        // have seen 0, so the 7 expected below proves that hooks wait for the builder to finish.
        root.AddComponent<Value>()->value = 7;
        SceneObject* label = scene.CreateObject("Label", &root.GetTransform());
        label->AddComponent<Recorder>(journal, "label");
    });

    Transform& holder = scene.CreateObject("holder")->GetTransform();
    holder.SetLocalPosition({10, 0, 0});
    SceneObject* copy = pin.Instantiate(&holder);

    EXPECT_EQ(copy->Name(), "Pin");
    EXPECT_EQ(copy->GetTransform().Parent(), &holder);
    // The holder is neither turned nor scaled, so the positions just add up: 10 + 1, 2, 3.
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(11, 2, 3));
    EXPECT_EQ(copy->GetComponent<Value>()->seenAtCreation, 7);
    EXPECT_THAT(journal,
                ElementsAre("root:created", "root:enabled", "label:created", "label:enabled"));

    // Must follow the journal check, since a second copy runs its own hooks. The given position
    // replaces the builder's {1, 2, 3}.
    SceneObject* placed = pin.Instantiate({0, 0, 5}, Quat::Identity());
    EXPECT_EQ(placed->GetTransform().Position(), Vec3(0, 0, 5));
    EXPECT_NE(placed, copy);
}

TEST(TemplateTest, PrototypeIsInactiveAndBuiltOncePerScene) {
    Runtime runtime;
    int builds = 0;
    Template crown("Crown", [&](SceneObject& root) {
        ++builds;
        root.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        root.AddComponent<Value>()->value = 3;
    });
    SceneObject& proto = crown.Prototype();
    EXPECT_FALSE(proto.ActiveInHierarchy());
    EXPECT_EQ(proto.GetComponent<Value>()->seenAtCreation, -1); // never created
    EXPECT_EQ(proto.GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    // Asking again returns the same object without running the builder, so builds stays at 1.
    EXPECT_EQ(&crown.Prototype(), &proto);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(runtime.GetScene().FindComponent<Value>(), nullptr);
    // Prototypes are not part of the scene that searches see.
    EXPECT_EQ(runtime.GetScene().FindComponent<Value>(true), nullptr);
}

TEST(TemplateTest, BuilderMayLeaveTheCopyInactive) {
    Runtime runtime;
    Template hidden("Hidden", [](SceneObject& root) { root.SetActive(false); });
    SceneObject* copy = hidden.Instantiate();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(runtime.GetScene().Roots().back(), &copy->GetTransform());
}

TEST(TemplateTest, AFailingBuilderGivesNoneAndLeavesNothingBehind) {
    Runtime runtime;
    LogCapture log;
    // Throws after adding a component, so a partly filled root exists at that moment; the object
    // count of 0 shows that it was removed.
    Template broken("Broken", [](SceneObject& root) {
        root.AddComponent<Value>();
        throw std::runtime_error("missing model");
    });
    EXPECT_EQ(broken.Instantiate(), nullptr);
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"Template \"Broken\" failed to build: missing model"});
    EXPECT_EQ(runtime.GetScene().ObjectCount(), 0u);
}

TEST(TemplateTest, PlacedCopiesSeeTheirPoseInTheirFirstHooks) {
    Runtime runtime;
    struct Seen : Component {
        // A start value unlike the expected pose, so a hook that never ran would fail the test.
        Vec3 atEnable{-1, -1, -1};
        void OnEnabled() override { atEnable = GetTransform().Position(); }
    };
    Template pin("Pin", [](SceneObject& root) { root.AddComponent<Seen>(); });
    Transform& holder = runtime.GetScene().CreateObject("holder")->GetTransform();
    holder.SetLocalPosition({10, 0, 0});
    holder.SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
    // The pose is in world space even with a parent. Taken as local to this turned holder, {5, 6,
    // 7} would end up at {17, 6, -5}.
    SceneObject* copy = pin.Instantiate({5, 6, 7}, Quat::Identity(), &holder);
    Vec3 seen = copy->GetComponent<Seen>()->atEnable;
    EXPECT_NEAR(seen.x, 5, 1e-4f);
    EXPECT_NEAR(seen.y, 6, 1e-4f);
    EXPECT_NEAR(seen.z, 7, 1e-4f);
    EXPECT_NEAR(Quat::Angle(copy->GetTransform().Rotation(), Quat::Identity()), 0, 1e-2f);
}

} // namespace
} // namespace engine
