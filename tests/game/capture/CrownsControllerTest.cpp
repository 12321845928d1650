/*
 * Runs a CrownsController in a simulated world and checks how carried crowns are stacked,
 * collected, turned into score and dropped. A fixture builds one stack with known spacing and
 * timings; the tests put counts into the static GameSave, start an action, advance time and look
 * at the crowns, the score events and the save. Because conversion and dropping empty the
 * controller's list at once, those tests copy the crown handles first and follow the objects
 * through them. Timed checks sit a little before and after the expected moment, so the 10 ms frame
 * length does not decide the result.
 */
#include "game/capture/CrownsController.h"

#include "engine/core/Template.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/DurableFile.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameSave.h"
#include "game/level/PinPoint.h"
#include "game/scene/CrownTemplate.h"
#include "tests/game/capture/CaptureWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::Vec3;

// A mismatch is reported at these lines, not at the caller's, so loops that call this add
// SCOPED_TRACE to tell which crown failed.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A stack turned a quarter about the vertical, so its slots run along world +X from (1, 2.5, 3).
class CrownsTest : public ::testing::Test {
protected:
    // Owns the scene, and so the objects that the two raw pointers below refer to; each test gets
    // a new one.
    testing::CaptureWorld world;
    CrownsController* crowns = nullptr;
    engine::ParticleEmitter* burst = nullptr;

    void SetUp() override {
        // Made before the stack, whose setup stores this pointer as its particles.
        burst = world.Make<engine::ParticleEmitter>(
            "Burst", [](engine::ParticleEmitter& e) { e.gravity = 0; });
        crowns = world.Make<CrownsController>("Stack", [&](CrownsController& c) {
            engine::Transform& stack = c.GetTransform();
            // The quarter turn makes the stack's local axes differ from the world's, so a slot
            // computed in the wrong space lands visibly elsewhere. The base, 0.5 above the stack's
            // origin, puts slot 0 at y = 2 + 0.5 = 2.5.
            stack.SetPositionAndRotation({1, 2, 3}, engine::Quat::Euler(0, 90, 0));
            c._container = &world.scene().CreateObject("Container", &stack)->GetTransform();
            SceneObject* base = world.scene().CreateObject("Base", &stack);
            base->GetTransform().SetLocalPosition({0, 0.5f, 0});
            c._startPoint = &base->GetTransform();
            c._crownPrefab = scene::CrownTemplate();
            c._particles = burst;
            c._shift = 0.25f;
            c._convertionDelay = 0.2f;
            c._convertionTime = 0.6f;
            c._convertionHeight = 1.5f;
            c._convertionRandom = 0.3f;
        });
    }

    // Returned by value: a snapshot that keeps its handles after the controller has cleared or
    // changed its own list.
    std::vector<Handle<SceneObject>> Stack() const { return crowns->Crowns(); }

    PinPoint* CrownedPin(Vec3 position) {
        PinPoint* pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) {
            p._ifHasCrown = true;
            SceneObject* crown = world.scene().CreateObject("Crown", &p.GetTransform());
            crown->GetTransform().SetLocalPosition({0, 0.5f, 0});
            // A tilt and scale of the crown's own, so that landing in the stack has to bring both
            // to the prototype's values.
            crown->GetTransform().SetLocalRotation(engine::Quat::Euler(30, 10, 0));
            crown->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
            p._crownObject = crown;
        });
        // The crown is a child, so it moves along and ends up 0.5 above the given position.
        pin->GetTransform().SetPosition(position);
        return pin;
    }
};

TEST_F(CrownsTest, SlotsRunAlongTheBaseAndStandAboveAPin) {
    ExpectNear(crowns->TargetPos(0), {1, 2.5f, 3});
    // Two shifts of 0.25 from the base: 1 + 2 x 0.25 = 1.5.
    ExpectNear(crowns->TargetPos(2), {1.5f, 2.5f, 3});
    // Only x and z come from the given point. The height is the base's plus the slot's shifts, 2.5
    // + 2 x 0.25 = 3.0, and the point's own -4 plays no part.
    ExpectNear(crowns->TargetPosApproximate(2, {7, -4, 9}), {7, 3.0f, 9});
}

TEST_F(CrownsTest, InitBuildsTheSavedCount) {
    GameSave::SetCrowns(0);
    crowns->Init();
    EXPECT_TRUE(Stack().empty());

    GameSave::SetCrowns(2);
    crowns->Init();
    ASSERT_EQ(Stack().size(), 2u);
    const engine::Transform& proto = scene::CrownTemplate()->Prototype().GetTransform();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SceneObject* crown = Stack()[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(crown, nullptr);
        EXPECT_TRUE(crown->ActiveInHierarchy());
        EXPECT_EQ(crown->GetTransform().Parent(), crowns->_container.Get());
        ExpectNear(crown->GetTransform().Position(), crowns->TargetPos(i));
        ExpectNear(crown->GetTransform().LocalScale(), proto.LocalScale());
        // Carried crowns neither catch rays nor fall.
        EXPECT_FALSE(crown->GetComponent<engine::Collider>()->Enabled());
        EXPECT_TRUE(crown->GetComponent<engine::RigidBody>()->IsKinematic());
    }
}

TEST_F(CrownsTest, ConversionScoresTopCrownFirstAndCallsBackAtTheEnd) {
    GameSave::SetCrowns(3);
    crowns->Init();
    const std::vector<Handle<SceneObject>> stack = Stack();
    // The last entry is the top crown, the one converted first.
    const Vec3 topStart = stack[2]->GetTransform().Position();
    GameSave::SetCrowns(7); // lowered one by one, not reset
    GameSave::SetScore(0);

    testing::ScoreRecorder recorder;
    std::vector<std::vector<bool>> goneAtEvent;
    recorder.onAdded = [&](int) {
        std::vector<bool> gone;
        for (const auto& c : stack)
            gone.push_back(!c || c->IsDestroyScheduled());
        goneAtEvent.push_back(gone);
    };
    int calls = 0;
    crowns->ConvertCrowns([&] { ++calls; });

    EXPECT_TRUE(Stack().empty());
    for (const auto& c : stack) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetTransform().Parent(), nullptr);
    }

    // The top crown rises over 0.2 + 0.6 s, then shrinks with a burst where it stands.
    world.Advance(750);
    EXPECT_EQ(burst->TotalEmitted(), 0u);
    world.Advance(100);
    // One crown's burst is 60 particles; the second crown's is not due until 1.0 s.
    EXPECT_EQ(burst->TotalEmitted(), 60u);
    const Vec3 at = burst->GetTransform().Position();
    // The rise is 1.5, and the random offset may move the end point by up to 0.3 on each axis; the
    // 1e-4 allows for float rounding.
    EXPECT_NEAR(at.y, topStart.y + 1.5f, 0.3f + 1e-4f);
    EXPECT_NEAR(at.x, topStart.x, 0.3f + 1e-4f);
    EXPECT_NEAR(at.z, topStart.z, 0.3f + 1e-4f);
    EXPECT_TRUE(recorder.added.empty());

    // Done at 3 x 0.2 + 0.6 + 0.3 = 1.5 s.
    world.Advance(600);
    // Now at 1.45 s. The crowns finish 0.2 s apart, at 1.1, 1.3 and 1.5 s, and the nth one
    // converted is worth n.
    EXPECT_EQ(recorder.added, (std::vector<int>{1, 2}));
    EXPECT_EQ(calls, 0);
    world.Advance(100);
    EXPECT_EQ(recorder.added, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameSave::Score(), 6);
    // Three taken from the 7 on record, not from the 3 that were stacked.
    EXPECT_EQ(GameSave::Crowns(), 4);
    EXPECT_EQ(burst->TotalEmitted(), 180u);
    // Flags run from the bottom crown to the top. Each crown is already on its way out when its
    // own score is announced, while those below it still exist.
    EXPECT_EQ(goneAtEvent, (std::vector<std::vector<bool>>{
                               {false, false, true}, {false, true, true}, {true, true, true}}));
    for (const auto& c : stack)
        EXPECT_FALSE(c);
}

TEST_F(CrownsTest, CrownsDestroyedDuringTheirConversionAreNotCounted) {
    GameSave::SetCrowns(3);
    GameSave::SetScore(0);
    crowns->Init();
    const std::vector<Handle<SceneObject>> stack = Stack();
    testing::ScoreRecorder recorder;
    crowns->ConvertCrowns({});
    // The top crown is through; the other two go, as a scene reload takes them.
    world.Advance(1150);
    // At 1.15 s only the first score, due at 1.1 s, is in; the second would follow at 1.3 s.
    ASSERT_EQ(recorder.added, (std::vector<int>{1}));
    world.scene().DestroyImmediate(stack[0].Get());
    world.scene().DestroyImmediate(stack[1].Get());
    world.Advance(2000);
    EXPECT_EQ(recorder.added, (std::vector<int>{1}));
    EXPECT_EQ(GameSave::Score(), 1);
    // Each crown leaves the save only when its score is added, so 3 - 1 = 2 remain.
    EXPECT_EQ(GameSave::Crowns(), 2); // what is left to stack again and convert later
}

TEST_F(CrownsTest, EachCrownsScoreAndItsRemovalReachTheDiskInOneWrite) {
    GameSave::SetCrowns(3);
    GameSave::SetScore(0);
    crowns->Init();
    // Score and Crowns as every completed write left the file.
    const std::filesystem::path file = engine::KeyValueStore::Global().FilePath();
    std::vector<std::pair<int, int>> written;
    engine::DurableFile::SetPersistedListener(
        [&](const std::filesystem::path&, std::string&, engine::SaveProblem&) {
            // A second store opened on the same file reads what was really written, not the values
            // the global store holds in memory.
            engine::KeyValueStore onDisk(file.parent_path(), file.filename().string());
            written.emplace_back(onDisk.GetInt("Score"), onDisk.GetInt("Crowns"));
            return true;
        });
    crowns->ConvertCrowns({});
    world.Advance(3000);
    // The listener refers to locals of this test, so it must be removed before they go out of
    // scope.
    engine::DurableFile::SetPersistedListener(nullptr);
    // Never a crown's score with the crown still there: 1, 2 and 3 each with one crown less.
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{1, 2}, {3, 1}, {6, 0}}));
}

TEST_F(CrownsTest, EmptyConversionCallsBackOnTheNextUpdate) {
    GameSave::SetCrowns(4);
    GameSave::SetScore(9);
    testing::ScoreRecorder recorder;
    int calls = 0;
    // Init was not called, so the stack is empty although 4 crowns are on record; that count must
    // stay untouched.
    crowns->ConvertCrowns([&] { ++calls; });
    crowns->ConvertCrowns({}); // no callback: nothing to call
    EXPECT_EQ(calls, 0);
    world.Step();
    // The second, empty call must not discard the callback still waiting from the first.
    EXPECT_EQ(calls, 1);
    world.Step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(recorder.added.empty());
    EXPECT_EQ(GameSave::Crowns(), 4);
    EXPECT_EQ(GameSave::Score(), 9);
}

TEST_F(CrownsTest, CrownsCollectedInQuickSuccessionTakeConsecutiveSlots) {
    PinPoint* far = CrownedPin({6, 0, 0});
    PinPoint* near = CrownedPin({2, 0, 1});
    Handle<SceneObject> first = far->_crownObject.Get();
    Handle<SceneObject> second = near->_crownObject.Get();

    crowns->_jumpTime = 0.5f;
    crowns->AddCrown(first.Get(), far);
    world.Advance(50);
    crowns->_jumpTime = 0.1f; // the later crown lands first
    crowns->AddCrown(second.Get(), near);

    // Slots are given out when a crown is collected, not when it lands, so both are listed while
    // still in flight.
    ASSERT_EQ(Stack().size(), 2u);
    EXPECT_EQ(Stack()[0], first);
    EXPECT_EQ(Stack()[1], second);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);

    // The hero walks on meanwhile; the homing phase follows the slots.
    crowns->GetTransform().SetPosition({1, 2, 5});
    world.Advance(400);
    EXPECT_EQ(second->GetTransform().Parent(), crowns->_container.Get());
    // At 450 ms the first crown is still flying: it started with the 0.5 s jump, and the later
    // change to _jumpTime has not hurried it.
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    world.Advance(400);

    const engine::Transform& proto = scene::CrownTemplate()->Prototype().GetTransform();
    const std::vector<Handle<SceneObject>> both{first, second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& t = both[static_cast<std::size_t>(i)]->GetTransform();
        EXPECT_EQ(t.Parent(), crowns->_container.Get());
        ExpectNear(t.Position(), crowns->TargetPos(i));
        // The slots moved with the stack from z = 3 to z = 5, so the crowns must have followed
        // them rather than the places seen at collection.
        ExpectNear(crowns->TargetPos(i), {1 + 0.25f * static_cast<float>(i), 2.5f, 5});
        EXPECT_LT(engine::Quat::Angle(t.Rotation(), proto.Rotation()), 0.01f);
        ExpectNear(t.LocalScale(), proto.LocalScale());
    }
}

TEST_F(CrownsTest, FreeDropsTheStackUnderPhysicsAndRemovesItAfterFourSeconds) {
    const std::size_t logged = world.log().Lines().size();
    crowns->Free(); // an empty stack: nothing to drop
    world.Step();
    // An unchanged line count shows that freeing an empty stack logs nothing.
    EXPECT_EQ(world.log().Lines().size(), logged);

    GameSave::SetCrowns(2);
    crowns->Init();
    const std::vector<Handle<SceneObject>> stack = Stack();
    const float startY = stack[1]->GetTransform().Position().y;
    crowns->Free();

    EXPECT_TRUE(Stack().empty());
    for (const auto& c : stack) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(c->GetComponent<engine::Collider>()->Enabled());
        EXPECT_FALSE(c->GetComponent<engine::RigidBody>()->IsKinematic());
    }
    world.Advance(500);
    EXPECT_LT(stack[1]->GetTransform().Position().y, startY - 0.5f);
    world.Advance(3400);
    // 3.9 s after the drop both crowns still exist; at 4.1 s both handles must be empty.
    EXPECT_TRUE(stack[0] && stack[1]);
    world.Advance(200);
    EXPECT_FALSE(stack[0] || stack[1]);
}

} // namespace
} // namespace game
