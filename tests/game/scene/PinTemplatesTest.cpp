/*
 * Instantiates the templates of five pin kinds in a GameWorld and inspects the live copies. The
 * first test drives a copy through points, owners and crown and watches its label, material and
 * marker; the second looks at how the copy is built: its fight, its crown and the heights of the
 * floating parts. Both step the world before they read the label or the fight, and the second uses
 * Under to tell which parts hang from which.
 */
#include "game/scene/PinTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/capture/AttackAnimationMult.h"
#include "game/capture/AttackAnimationNeutral.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/EnemyCastle.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/RagdollController.h"
#include "game/level/Colors.h"
#include "game/level/PinPoint.h"
#include "game/scene/Palette.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

TEST(PinTemplatesTest, EveryKindIsDrawnAndShowsItsOwnerAndPoints) {
    engine::testing::GameWorld world;
    // Set up before the first pin exists. The material checks below expect exactly these palette
    // pointers back, so a copied material of the same colour would fail.
    world.Make<Colors>("Colors", [](Colors& c) {
        c._colors = {{PinOwnerType::Foreign, scene::Palette::PinForeign()},
                     {PinOwnerType::Hero, scene::Palette::PinHero()},
                     {PinOwnerType::HeroCurrent, scene::Palette::PinHeroCurrent()}};
    });
    const struct {
        PinType type;
        const char* label;
    } cases[] = {{PinType::Neutral, "7"},
                 {PinType::Enemy, "7"},
                 {PinType::MultX2, "x2"},
                 {PinType::MultX3, "x3"},
                 {PinType::EnemyAdd, "7"}};
    // The copies are not removed between rounds, so later kinds are tested with the earlier pins
    // still in the world. A failed ASSERT leaves the whole test, and the remaining kinds then go
    // unchecked.
    for (const auto& c : cases) {
        SCOPED_TRACE(PinTypeName(c.type));
        PinPoint* pin = scene::PinTemplate(c.type)->Instantiate()->GetComponent<PinPoint>();
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->Type(), c.type);
        EXPECT_EQ(pin->Owner().Layer(), scene::kPinsLayer);
        // The same 7 goes to all five kinds: the neutral and both enemy pins must print it, while
        // the multipliers must go on showing x2 or x3.
        pin->SetStartPoints(7);
        world.Step();
        ASSERT_TRUE(pin->_text);
        EXPECT_EQ(pin->_text->GetText(), c.label);
        // Everything visible carries a renderer with a material.
        for (const engine::MeshRenderer* mesh :
             pin->Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
            EXPECT_NE(mesh->GetMaterial(), nullptr) << mesh->Owner().Name();

        // The current pin shows its marker in place of the label. Going on to Hero afterwards
        // proves that the marker is switched off again, not merely that it starts hidden.
        pin->SetOwnerType(PinOwnerType::HeroCurrent);
        EXPECT_EQ(pin->_mesh->GetMaterial(), scene::Palette::PinHeroCurrent());
        EXPECT_TRUE(pin->_isActveObject->ActiveSelf());
        EXPECT_FALSE(pin->_text->Owner().ActiveSelf());
        pin->SetOwnerType(PinOwnerType::Hero);
        EXPECT_EQ(pin->_mesh->GetMaterial(), scene::Palette::PinHero());
        EXPECT_FALSE(pin->_isActveObject->ActiveSelf());

        pin->SetCrown(true);
        EXPECT_TRUE(pin->_crownObject->ActiveSelf());
    }
}

// Whether `node` lies under `root` (or is it).
bool Under(const engine::Transform* node, const engine::Transform& root) {
    // The walk starts at the node itself, so a root counts as under itself. It ends when Parent()
    // gives null, and a null node is under nothing.
    for (; node; node = node->Parent())
        if (node == &root)
            return true;
    return false;
}

TEST(PinTemplatesTest, EveryKindCarriesItsFightAndACrownThatCanFall) {
    engine::testing::GameWorld world;
    engine::SceneObject* camera = world.scene().CreateObject("Main Camera");
    camera->GetTransform().SetPosition({0, 8, -8});
    camera->AddComponent<engine::Camera>();
    for (PinType type :
         {PinType::Neutral, PinType::Enemy, PinType::MultX2, PinType::MultX3, PinType::EnemyAdd}) {
        SCOPED_TRACE(PinTypeName(type));
        // The pin stands at height 0, so the world heights read below are also heights above the
        // pin's origin.
        engine::SceneObject* copy = scene::PinTemplate(type)->Instantiate({2, 0, 5}, {});
        world.Step();
        PinPoint* pin = copy->GetComponent<PinPoint>();
        const engine::Transform& root = copy->GetTransform();
        ASSERT_NE(pin->AttackAnimation(), nullptr);
        // Asking for the interface counts fights of whatever class, so a second one of another
        // kind fails here even though the switch looks up only the expected class.
        EXPECT_EQ(copy->GetComponents<IAttackAnimation>().size(), 1u);
        // Stays null except for the multipliers, whose flag is left out of the height comparison
        // at the end.
        const engine::Transform* aside = nullptr; // stands beside the middle of the pin

        switch (type) {
        case PinType::Neutral: {
            auto* fight = copy->GetComponent<AttackAnimationNeutral>();
            ASSERT_NE(fight, nullptr);
            EXPECT_GE(fight->_animTime, 0.3f); // the points finish counting first
            break;
        }
        case PinType::MultX2:
        case PinType::MultX3: {
            auto* fight = copy->GetComponent<AttackAnimationMult>();
            ASSERT_NE(fight, nullptr);
            EXPECT_GT(fight->_animTime, 0.0f);
            ASSERT_TRUE(fight->_flag);
            EXPECT_TRUE(Under(&fight->_flag->GetTransform(), root));
            EXPECT_TRUE(fight->_flag->ActiveInHierarchy());
            EXPECT_FALSE(fight->_flag->GetComponentsInChildren<engine::MeshRenderer>().empty());
            aside = &fight->_flag->GetTransform();
            break;
        }
        case PinType::Enemy: {
            auto* fight = copy->GetComponent<AttackAnimationEnemy>();
            ASSERT_NE(fight, nullptr);
            // The reference must lead to this copy's own pin; one still pointing into the template
            // would fail.
            EXPECT_EQ(fight->_pin.Get(), pin);
            EXPECT_GE(fight->_animTime, 0.1f);
            // The kick must lie from 5 to 8, both ends included.
            EXPECT_GE(fight->_kickForce, 5.0f);
            EXPECT_LE(fight->_kickForce, 8.0f);
            // A whole character on the pin's top, facing the way the hero comes from.
            Character* guard = fight->_enemy.Get();
            ASSERT_NE(guard, nullptr);
            EXPECT_TRUE(Under(&guard->GetTransform(), root));
            EXPECT_NEAR(guard->GetTransform().Position().y, 0.3f, 1e-5f);
            // A forward z of -1 means the guard looks straight down the negative z axis.
            EXPECT_NEAR(guard->GetTransform().Forward().z, -1.0f, 1e-5f);
            ASSERT_TRUE(guard->_heroAnimator);
            ASSERT_TRUE(guard->_heroAnimator->_animator);
            EXPECT_EQ(guard->_heroAnimator->_animator->CurrentState(), "Idle");
            ASSERT_TRUE(guard->_ragdollController);
            ASSERT_TRUE(guard->_ragdollController->_ragdollCenterBody);
            // While kinematic, the ragdoll's centre is not moved by forces or gravity, so the
            // guard keeps standing until the fight changes that.
            EXPECT_TRUE(guard->_ragdollController->_ragdollCenterBody->IsKinematic());
            ASSERT_NE(guard->CharacterMove(), nullptr);
            // The mover must hold the guard's own transform, or it would move some other object.
            EXPECT_EQ(guard->CharacterMove()->_transform.Get(), &guard->GetTransform());
            break;
        }
        case PinType::EnemyAdd: {
            auto* fight = copy->GetComponent<AttackAnimationCastle>();
            ASSERT_NE(fight, nullptr);
            EXPECT_GE(fight->_animTime, 0.1f);
            EXPECT_GT(fight->_kickForce, 0.0f);
            CastleViewController* view = fight->_castleController.Get();
            ASSERT_NE(view, nullptr);
            ASSERT_NE(view->Castle(), nullptr);
            EXPECT_TRUE(Under(&view->Castle()->GetTransform(), root));
            EXPECT_FALSE(
                view->Castle()->Owner().GetComponentsInChildren<engine::MeshRenderer>().empty());
            // The debris goes on flying when the castle model is switched off.
            ASSERT_TRUE(view->_particles);
            ASSERT_TRUE(view->_particlesObject);
            // The two handles must name the same object, the emitter through its component and the
            // other through its transform.
            EXPECT_EQ(&view->_particles->GetTransform(), view->_particlesObject.Get());
            EXPECT_FALSE(Under(view->_particlesObject.Get(), view->Castle()->GetTransform()));
            break;
        }
        }

        // The crown lies still until a dropped stack lets it fall.
        ASSERT_TRUE(pin->_crownObject);
        auto* collider = pin->_crownObject->GetComponent<engine::SphereCollider>();
        ASSERT_NE(collider, nullptr);
        // Two things hold the crown: its collider is off and its body is kinematic. Both must be
        // changed before it can drop and land on something.
        EXPECT_FALSE(collider->Enabled());
        auto* body = pin->_crownObject->GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        // Crown and label float clear of whatever stands in the middle of the pin.
        float top = 0;
        // Finds the highest renderer origin, starting from 0. Origins are compared, not mesh
        // bounds, so a tall mesh counts only by its pivot. The crown's own meshes are skipped,
        // since the crown cannot be higher than itself, and so is a multiplier's flag, which may
        // rise past the crown beside it.
        for (const engine::MeshRenderer* mesh :
             copy->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (!Under(&mesh->GetTransform(), pin->_crownObject->GetTransform()) &&
                !(aside && Under(&mesh->GetTransform(), *aside)))
                top = std::max(top, mesh->GetTransform().Position().y);
        EXPECT_GT(pin->_crownObject->GetTransform().Position().y, top);
        // Together with the line before, this fixes the order from bottom to top: the pin's parts,
        // the crown, the label.
        EXPECT_GT(pin->_text->GetTransform().Position().y,
                  pin->_crownObject->GetTransform().Position().y);
    }
    // The log belongs to the world shared by all rounds, so a warning from the setup or from one
    // of the five kinds fails the test here, outside the trace that names the kind.
    EXPECT_EQ(world.log().Count(engine::LogType::Warning), 0);
}

} // namespace
} // namespace game
