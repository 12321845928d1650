/*
 * Assembles figures and heroes for tests in a fixed order: create an inactive root, add and link
 * the components, let the caller add more, then activate. The order matters because components
 * first wake on activation and should find their links set. MakeHero builds on MakeFigure by
 * adding the label, score visual, crowns and hero in that callback, then makes the controller on a
 * separate object. The returned structs only hold pointers into the scene, so they must not be
 * used after the root is destroyed.
 */
#pragma once

// A world with test figures: an animation player holding the five states, a ragdoll of two
// bodies, and the hero with a counting score label, its crown stack and its controller.

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/capture/CrownsController.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/HeroController.h"
#include "game/hero/RagdollController.h"
#include "game/level/ScoreVisualOne.h"
#include "tests/game/hero/TestCrownStack.h"
#include "tests/support/GameWorld.h"

#include <functional>
#include <memory>
#include <string>

namespace game::testing {

// The constructor of HeroWorld names this layer "Ragdoll". Both body objects are put on it, while
// the root keeps its default layer.
inline constexpr int kRagdollLayer = 9;

struct TestFigure {
    engine::SceneObject* root = nullptr;
    engine::Animator* player = nullptr;
    HeroAnimator* animator = nullptr;
    RagdollController* ragdoll = nullptr;
    CharacterMove* move = nullptr;
    Character* character = nullptr;
    engine::RigidBody* centre = nullptr; // "Spine", the ragdoll's centre
    engine::RigidBody* arm = nullptr;    // "Arm", below the spine

    engine::Transform& Node() const { return root->GetTransform(); }
    std::string Playing() const { return player->CurrentState(); }
};

struct TestHero : TestFigure {
    Hero* hero = nullptr;
    engine::Text* label = nullptr;
    CrownsController* crowns = nullptr;
    HeroController* controller = nullptr;

    const std::string& Shown() const { return label->GetText(); }
};

class HeroWorld : public engine::testing::GameWorld {
public:
    // Layer names are a global table, so they are set before any figure is built and reset
    // afterwards. Names that a test adds, such as "Hidden", go with them.
    HeroWorld() { engine::Layers::SetName(kRagdollLayer, "Ragdoll"); }
    ~HeroWorld() { engine::Layers::Reset(); }

    struct FigureOptions {
        // When false, the arm object is not created and TestFigure::arm stays null.
        bool withArm = true;
    };

    // A figure standing at `position`; `extra` adds to it before it first wakes.
    TestFigure MakeFigure(const std::string& name, engine::Vec3 position, FigureOptions options,
                          const std::function<void(TestFigure&)>& extra = {}) {
        TestFigure f;
        f.root = scene().CreateObject(name);
        // AddComponent on an active object could wake a component before the links below are set.
        f.root->SetActive(false);
        f.root->GetTransform().SetPosition(position);
        f.player = f.root->AddComponent<engine::Animator>();
        // The bound relies on HipHopDance being the last State and on the values running from 0
        // without gaps. A state added after it would get no clip here.
        for (int s = 0; s <= static_cast<int>(HeroAnimator::State::HipHopDance); ++s) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = std::string(HeroAnimator::StateName(static_cast<HeroAnimator::State>(s)));
            clip->length = 0.5f;
            clip->loop = true;
            // The state is registered under the name that StateName gives, so playing a state by
            // that name finds its clip.
            f.player->AddState(clip->name, clip);
        }
        f.animator = f.root->AddComponent<HeroAnimator>();
        f.animator->_animator = f.player;
        f.move = f.root->AddComponent<CharacterMove>();

        engine::SceneObject* spine = scene().CreateObject("Spine", &f.Node());
        spine->SetLayer(kRagdollLayer);
        // One unit up, so the centre of a figure at (2, 0, 3) is at (2, 1, 3).
        spine->GetTransform().SetLocalPosition({0, 1, 0});
        f.centre = Weightless(*spine->AddComponent<engine::RigidBody>());
        if (options.withArm) {
            engine::SceneObject* arm = scene().CreateObject("Arm", &spine->GetTransform());
            arm->SetLayer(kRagdollLayer);
            arm->GetTransform().SetLocalPosition({0.3f, 0, 0});
            f.arm = Weightless(*arm->AddComponent<engine::RigidBody>());
            // A mass other than 1 shows whether a throw is divided by mass: the same impulse gives
            // the arm half the velocity.
            f.arm->mass = 2;
        }
        f.ragdoll = f.root->AddComponent<RagdollController>();
        f.ragdoll->_ragdollCenterBody = f.centre;

        f.character = f.root->AddComponent<Character>();
        f.character->_heroAnimator = f.animator;
        f.character->_ragdollController = f.ragdoll;
        f.character->_characterMove = f.move;
        // An empty function is skipped. At this point the pointers in `f` are set, apart from an
        // arm that was left out, and nothing has woken.
        if (extra)
            extra(f);
        f.root->SetActive(true);
        return f;
    }
    TestFigure MakeFigure(const std::string& name = "Figure", engine::Vec3 position = {}) {
        return MakeFigure(name, position, FigureOptions{});
    }

    // The hero with its label, crown stack and controller, as the game scene holds them.
    TestHero MakeHero(engine::Vec3 position = {}, bool withCrowns = true) {
        TestHero h;
        TestFigure body = MakeFigure("Hero", position, FigureOptions{}, [&](TestFigure& f) {
            engine::SceneObject* label = scene().CreateObject("Label", &f.Node());
            h.label = label->AddComponent<engine::Text>();
            // A leftover text lets a test see that the new hero overwrote it.
            h.label->SetText("old");
            f.root->AddComponent<ScoreVisualOne>()->_text = h.label;
            if (withCrowns)
                h.crowns = AddTestCrownStack(scene(), f.Node());
            h.hero = f.root->AddComponent<Hero>();
            h.hero->_character = f.character;
            // Null when `withCrowns` is false.
            h.hero->_crownsController = h.crowns;
        });
        // Only the TestFigure part of `h` is assigned. The label, crowns and hero that the
        // callback stored there are kept.
        static_cast<TestFigure&>(h) = body;
        // The hero is already awake when the controller is made, and destroying the hero's root
        // leaves the controller in place.
        h.controller =
            Make<HeroController>("HeroController", [&](HeroController& c) { c._hero = h.hero; });
        return h;
    }

private:
    // Without gravity or drag a throw shows as the body's velocity for good.
    static engine::RigidBody* Weightless(engine::RigidBody& body) {
        body.useGravity = false;
        body.drag = 0;
        body.angularDrag = 0;
        return &body;
    }
};

} // namespace game::testing
