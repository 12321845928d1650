#include "game/scene/HeroBuild.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/bridge/LookAtCamera.h"
#include "game/capture/CrownsController.h"
#include "game/core/GameSave.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/HeroController.h"
#include "game/hero/RagdollController.h"
#include "game/scene/CrownTemplate.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

class HeroBuildTest : public ::testing::Test {
protected:
    // The hero under a "World" node, awake, with `savedCrowns` on record when it wakes.
    HeroController* Build(int savedCrowns = 0) {
        world.scene().CreateObject("Main Camera")->AddComponent<engine::Camera>();
        GameSave::SetCrowns(savedCrowns);
        engine::SceneObject* parent = world.scene().CreateObject("World");
        HeroController* controller = scene::BuildHero(world.scene(), &parent->GetTransform());
        world.Step();
        return controller;
    }
    // Follows the names down one child at a time. After a missing name the result stays null, so a
    // wrong path shows up as a failed comparison and not as a crash.
    static engine::Transform* Path(engine::Transform& root,
                                   std::initializer_list<const char*> names) {
        engine::Transform* node = &root;
        for (const char* name : names)
            node = node ? node->Find(name) : nullptr;
        return node;
    }

    engine::testing::GameWorld world;
};

TEST_F(HeroBuildTest, TheControllerHoldsAWholeHero) {
    HeroController* controller = Build();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Owner().Name(), "HeroController");
    EXPECT_EQ(HeroController::Instance.Get(), controller);
    Hero* hero = controller->Hero();
    ASSERT_NE(hero, nullptr);
    engine::Transform& node = hero->GetTransform();
    EXPECT_EQ(hero->Owner().Name(), "Hero");
    EXPECT_EQ(node.Parent(), &world.scene().Find("World")->GetTransform());

    // The body: every state the moves and fights ask for, a mover at the hero's pace.
    Character* body = hero->Character();
    ASSERT_NE(body, nullptr);
    engine::Animator* player = hero->Owner().GetComponent<engine::Animator>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(body->_heroAnimator->_animator.Get(), player);
    for (const char* state : {"Idle", "Run", "Punch", "Happy", "HipHopDance"})
        EXPECT_TRUE(player->HasState(state)) << state;
    ASSERT_NE(body->CharacterMove(), nullptr);
    EXPECT_FLOAT_EQ(body->CharacterMove()->_speed, 3.5f);
    EXPECT_EQ(body->CharacterMove()->_transform.Get(), &node);
    ASSERT_TRUE(body->_ragdollController);
    EXPECT_EQ(&body->_ragdollController->_ragdollCenterBody->GetTransform(),
              Path(node, {"Body", "Torso"}));

    // The crowns stack up from the top of the head and burst where they turn into score.
    CrownsController* crowns = hero->CrownsController();
    ASSERT_NE(crowns, nullptr);
    EXPECT_EQ(crowns->_container.Get(), Path(node, {"CrownStack"}));
    EXPECT_EQ(crowns->_startPoint.Get(), Path(node, {"CrownStack", "StackBase"}));
    EXPECT_EQ(crowns->_crownPrefab, scene::CrownTemplate());
    EXPECT_TRUE(crowns->_particles);
    EXPECT_GT(crowns->TargetPos(1).y, crowns->TargetPos(0).y);

    // The score shows above the head, facing the camera.
    engine::Transform* label = node.Find("ScoreLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->Owner().GetComponent<LookAtCamera>(), nullptr);
    EXPECT_GT(label->Position().y, crowns->TargetPos(0).y);
    hero->SetScore(12, 0);
    EXPECT_EQ(label->Owner().GetComponent<engine::Text>()->GetText(), "12");
    EXPECT_EQ(world.log().Count(engine::LogType::Warning), 0);
}

TEST_F(HeroBuildTest, AThrownHeroKeepsTheCrownsItCarries) {
    Hero* hero = Build(2)->Hero();
    // Filled from the two saved crowns while the hero woke; nothing in this test adds any.
    const auto& stack = hero->CrownsController()->Crowns();
    ASSERT_EQ(stack.size(), 2u);

    hero->Character()->Kill({0, 2, -3});
    const auto* torso = hero->Character()->_ragdollController->_ragdollCenterBody.Get();
    EXPECT_FALSE(torso->IsKinematic());
    // The stack is no part of the ragdoll: it stays put until a lost level drops it.
    for (const auto& crown : stack) {
        ASSERT_TRUE(crown);
        EXPECT_TRUE(crown->GetComponent<engine::RigidBody>()->IsKinematic());
    }
    const engine::Vec3 top = stack[1]->GetTransform().Position();
    world.StepSeconds(0.5);
    // Compared exactly, without a tolerance: half a second of physics must not move the crown at
    // all.
    EXPECT_EQ(stack[1]->GetTransform().Position(), top);
}

// Ten crowns stand lower than the hero is tall, on his head; swaying on a rope the figure
// tilts, the stack does not: its top stays straight above its bottom, still on the head.
TEST_F(HeroBuildTest, TenCrownsStandShorterThanTheHeroAndStayUprightAsHeTilts) {
    Hero* hero = Build(10)->Hero();
    const auto& stack = hero->CrownsController()->Crowns();
    ASSERT_EQ(stack.size(), 10u);
    engine::Transform& feet = hero->GetTransform();
    const engine::Transform& head = *Path(feet, {"Body", "Head", "CrownBase"});
    const float height = hero->Character()->Height();
    // The top of the tenth crown: the highest point of its meshes (cones and cylinders are a
    // unit tall about their centre).
    auto top = [](const engine::SceneObject& crown) {
        float y = crown.GetTransform().Position().y;
        for (const engine::MeshRenderer* mesh :
             crown.GetComponentsInChildren<engine::MeshRenderer>())
            y = std::max(y, mesh->GetTransform().Position().y +
                                0.5f * mesh->GetTransform().LossyScale().y);
        return y;
    };
    EXPECT_LT(top(*stack[9]) - head.Position().y, height);
    EXPECT_NEAR(head.Position().y - feet.Position().y, height, 0.05f);

    // Rolled and pitched as a rope link turns him, for a few frames.
    hero->GetTransform().SetRotation(engine::Quat::Euler(15, 30, 25));
    world.Step(3);
    const engine::Vec3 bottom = stack[0]->GetTransform().Position();
    const engine::Vec3 up = stack[9]->GetTransform().Position() - bottom;
    EXPECT_LT(engine::Vec3::Angle(up, engine::Vec3::Up()), 0.5f);
    EXPECT_LT(engine::Vec3::Distance(bottom, head.Position()), 0.1f) << "it goes with the head";
}

} // namespace
} // namespace game
