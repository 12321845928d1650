#pragma once

// A world for the capture tests: physics on, frames of a chosen length, and figures built like
// the game's: an animation player with the hero's states, a mover, a ragdoll with one centre
// body, and the hero with its crown stack under a hero controller.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/capture/CrownsController.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/HeroController.h"
#include "game/hero/RagdollController.h"
#include "tests/game/hero/TestCrownStack.h"
#include "tests/support/GameWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// Every amount announced as added to the saved score, while it lives.
struct ScoreRecorder {
    std::vector<int> added;
    std::function<void(int)> onAdded;

    ScoreRecorder() { EventsManager::OnScoreAdded.Subscribe(this, &ScoreRecorder::Added); }
    ~ScoreRecorder() { EventsManager::OnScoreAdded.Unsubscribe(this, &ScoreRecorder::Added); }
    ScoreRecorder(const ScoreRecorder&) = delete;
    ScoreRecorder& operator=(const ScoreRecorder&) = delete;

    void Added(int score) {
        added.push_back(score);
        if (onAdded)
            onAdded(score);
    }
};

struct Figure {
    engine::SceneObject* root = nullptr;
    Character* character = nullptr;
    engine::Animator* player = nullptr;
    engine::RigidBody* centre = nullptr;

    std::string Playing() const { return player->CurrentState(); }
    bool Thrown() const { return !centre->IsKinematic(); }
};

struct HeroFigure : Figure {
    Hero* hero = nullptr;
    CrownsController* crowns = nullptr;
};

class CaptureWorld : public engine::testing::GameWorld {
public:
    static constexpr std::int64_t kMs = 1'000'000;

    // Frames of `frameMs` milliseconds, covering `ms` in all.
    void Advance(int ms, int frameMs = 10) {
        for (int t = 0; t < ms; t += frameMs)
            runtime().Frame(frameMs * kMs);
    }

    // A figure standing at `position`; `extra` adds to it before it wakes.
    Figure MakeFigure(const std::string& name, engine::Vec3 position,
                      const std::function<void(Figure&)>& extra = {}) {
        Figure f;
        f.root = scene().CreateObject(name);
        f.root->SetActive(false);
        f.root->GetTransform().SetPosition(position);
        f.player = f.root->AddComponent<engine::Animator>();
        for (int s = 0; s <= static_cast<int>(HeroAnimator::State::HipHopDance); ++s) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = std::string(HeroAnimator::StateName(static_cast<HeroAnimator::State>(s)));
            f.player->AddState(clip->name, clip);
        }
        auto* animator = f.root->AddComponent<HeroAnimator>();
        animator->_animator = f.player;
        auto* move = f.root->AddComponent<CharacterMove>();
        move->_heroAnimator = animator;

        // Weightless and undamped, so a throw shows as the body's velocity for good.
        engine::SceneObject* spine = scene().CreateObject("Spine", &f.root->GetTransform());
        spine->GetTransform().SetLocalPosition({0, 1, 0});
        f.centre = spine->AddComponent<engine::RigidBody>();
        f.centre->mass = 1;
        f.centre->drag = 0;
        f.centre->useGravity = false;
        auto* ragdoll = f.root->AddComponent<RagdollController>();
        ragdoll->_ragdollCenterBody = f.centre;

        f.character = f.root->AddComponent<Character>();
        f.character->_heroAnimator = animator;
        f.character->_ragdollController = ragdoll;
        f.character->_characterMove = move;
        if (extra)
            extra(f);
        f.root->SetActive(true);
        return f;
    }

    // The hero with its crown stack, reached through a hero controller as the game does.
    HeroFigure MakeHero(engine::Vec3 position) {
        HeroFigure h;
        Figure body = MakeFigure("Hero", position, [&](Figure& f) {
            h.crowns = AddTestCrownStack(scene(), f.root->GetTransform());
            h.hero = f.root->AddComponent<Hero>();
            h.hero->_character = f.character;
            h.hero->_crownsController = h.crowns;
        });
        static_cast<Figure&>(h) = body;
        Make<HeroController>("HeroController", [&](HeroController& c) { c._hero = h.hero; });
        return h;
    }

private:
};

} // namespace game::testing
