#pragma once

// A world for whole attacks, built from the game's own parts: the play camera and the owner
// palette, the bridge connector with the game's bridge, the game's hero (BuildHero), the capture
// flow and the attack resolution, and pins copied from the game's pin templates. Frames run on
// the fixed step; what the hub announces is written down with what stood where at that moment.

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/RopeChain.h"
#include "engine/ui/Text.h"
#include "game/bridge/BridgeConnector.h"
#include "game/capture/Common.h"
#include "game/capture/CrownsController.h"
#include "game/capture/PointsInteraction.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/core/Stage.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/Colors.h"
#include "game/level/LevelCamera.h"
#include "game/level/PinPoint.h"
#include "game/scene/HeroBuild.h"
#include "game/scene/Palette.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/WireTemplate.h"
#include "tests/support/GameWorld.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game::testing {

// What the hub announced, in order, each with the frame it came in and what it saw.
struct AttackLog {
    struct Connected {
        std::uint64_t frame;
        PinPoint* from;
        PinPoint* to;
        PinOwnerType fromOwner;
        std::vector<engine::Transform*> activeLinks; // of the bridge, in chain order
    };
    struct Attacked {
        std::uint64_t frame;
        std::int64_t realNs;
        PinPoint* to;
        engine::Vec3 heroAt;
        engine::Vec3 heroFacing;
        PinOwnerType toOwner;
    };
    struct Captured {
        std::uint64_t frame;
        std::int64_t realNs;
        PinPoint* pin;
        bool captured;
        PinOwnerType owner;
        int savedCrowns;
        int heroScore;
    };
    std::vector<Connected> connected;
    std::vector<Attacked> attacked;
    std::vector<Captured> captured;
};

class AttackWorld : public engine::testing::GameWorld {
public:
    static constexpr float kTraceY = 0.3f;

    // `withStage`: a stage run too, made first, as in the game scene, so it judges every outcome
    // before the hero steps onto the pin.
    explicit AttackWorld(bool withStage = false) {
        if (withStage)
            stage = Make<Stage>("Stage");
        runtime().GetInput().SetSource(&pointer);
        engine::SceneObject* camera = scene().CreateObject("Main Camera");
        camera->GetTransform().SetPositionAndRotation(
            engine::Vec3{0, 0, 2} - LevelCamera::Rotation() * engine::Vec3::Forward() * 12.0f,
            LevelCamera::Rotation());
        camera->AddComponent<engine::Camera>();
        Make<Colors>("Colors", [](Colors& c) {
            c._colors = {{PinOwnerType::Foreign, scene::Palette::PinForeign()},
                         {PinOwnerType::Hero, scene::Palette::PinHero()},
                         {PinOwnerType::HeroCurrent, scene::Palette::PinHeroCurrent()}};
        });
        pinsNode = scene().CreateObject("Pins");
        engine::SceneObject* respPoint = scene().CreateObject("WireRespPoint");
        respPoint->GetTransform().SetPosition({0, kTraceY, 0});
        connector = Make<BridgeConnector>("BridgeConnector", [&](BridgeConnector& c) {
            c._pinsContainer = &pinsNode->GetTransform();
            c._wirePrefab = scene::WireTemplate();
            c._wireRespPoint = &respPoint->GetTransform();
            c._connectRadius = 1.2f;
        });
        controller = scene::BuildHero(scene(), nullptr);
        hero = controller->Hero();
        common = Make<Common>("Common", [&](Common& c) { c._bridgeConnector = connector; });
        points = Make<PointsInteraction>("PointsInteraction");
        Step(); // first-active hooks: the capture flow subscribes, the hero binds its mover

        // After the flow's own handlers, so each entry sees what they left.
        EventsManager::OnPointsConnected.Subscribe(this, &AttackWorld::Connected);
        EventsManager::OnAttackPoint.Subscribe(this, &AttackWorld::Attacked);
        EventsManager::OnPointCaptured.Subscribe(this, &AttackWorld::Captured);
    }
    ~AttackWorld() {
        EventsManager::OnPointsConnected.Unsubscribe(this, &AttackWorld::Connected);
        EventsManager::OnAttackPoint.Unsubscribe(this, &AttackWorld::Attacked);
        EventsManager::OnPointCaptured.Unsubscribe(this, &AttackWorld::Captured);
    }

    // A pin of the game's template for `type`, with its starting points and maybe a crown.
    PinPoint* AddPin(PinType type, engine::Vec3 position, int startPoints, bool crowned = false,
                     PinOwnerType owner = PinOwnerType::Foreign) {
        engine::SceneObject* copy =
            scene::PinTemplate(type)->Instantiate(position, {}, &pinsNode->GetTransform());
        PinPoint* pin = copy->GetComponent<PinPoint>();
        pin->SetCrown(crowned);
        pin->SetStartPoints(startPoints);
        pin->SetOwnerType(owner);
        pins->push_back(pin);
        return pin;
    }

    // The hero on `pin`'s centre at the trace height, `pin` its current pin, with `score`.
    void StandOn(PinPoint* pin, int score) {
        const engine::Vec3 c = pin->Position();
        HeroNode().SetPosition({c.x, kTraceY, c.z});
        pin->SetOwnerType(PinOwnerType::HeroCurrent);
        connector->LastConnectedPin = pin;
        hero->SetScore(score, 0);
    }

    // The level's pins, for the connector and the stage.
    void DeliverPins() { EventsManager::OnLevelLoaded.Raise(pins); }

    // Frames until `done` holds or `seconds` have passed; `each` runs after every frame.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10,
                   const std::function<void()>& each = {}) {
        const std::int64_t end = Clock().RealTimeNs() + static_cast<std::int64_t>(seconds * 1e9);
        while (!done()) {
            if (Clock().RealTimeNs() >= end)
                return false;
            Step();
            if (each)
                each();
        }
        return true;
    }
    // Frames covering `seconds`, `each` after every one.
    void StepFor(double seconds, const std::function<void()>& each) {
        StepUntil([] { return false; }, seconds, each);
    }
    // A scripted bridge from `from` to `to`, then frames until the outcome is announced.
    bool AttackOver(PinPoint* from, PinPoint* to, double seconds = 10,
                    const std::function<void()>& each = {}) {
        const std::size_t before = hub.captured.size();
        connector->ConnectPinsWithBridge(from, to, kBridgeTime);
        return StepUntil([&] { return hub.captured.size() > before; }, seconds, each);
    }

    engine::Transform& HeroNode() const { return hero->GetTransform(); }
    engine::Vec3 HeroAt() const { return HeroNode().Position(); }
    engine::Animator* HeroPlayer() const { return hero->Owner().GetComponent<engine::Animator>(); }
    std::string HeroPlaying() const { return HeroPlayer()->CurrentState(); }
    const std::string& HeroLabel() const {
        return HeroNode().Find("ScoreLabel")->Owner().GetComponent<engine::Text>()->GetText();
    }
    // Every body of the figure simulated: a ragdoll.
    static bool Thrown(const Character& figure) {
        const auto bodies = figure.Owner().GetComponentsInChildren<engine::RigidBody>(true);
        bool all = !bodies.empty();
        for (const engine::RigidBody* body : bodies)
            all = all && !body->IsKinematic();
        return all;
    }
    const engine::Clock& Clock() { return runtime().GetClock(); }

    static constexpr float kBridgeTime = 0.3f;

    engine::ScriptedInput pointer;
    engine::SceneObject* pinsNode = nullptr;
    BridgeConnector* connector = nullptr;
    Stage* stage = nullptr;
    HeroController* controller = nullptr;
    Hero* hero = nullptr;
    Common* common = nullptr;
    PointsInteraction* points = nullptr;
    SharedPinList pins = std::make_shared<PinList>();
    AttackLog hub;

private:
    void Connected(PinPoint* from, PinPoint* to, engine::RopeChain* chain) {
        std::vector<engine::Transform*> links;
        if (chain)
            for (const auto& link : chain->Links())
                if (link && link->ActiveInHierarchy())
                    links.push_back(&link->GetTransform());
        hub.connected.push_back({Clock().FrameCount(), from, to,
                                 from ? from->OwnerType() : PinOwnerType::Foreign, links});
    }
    void Attacked(PinPoint*, PinPoint* to) {
        hub.attacked.push_back({Clock().FrameCount(), Clock().RealTimeNs(), to, HeroAt(),
                                HeroNode().Forward(), to->OwnerType()});
    }
    void Captured(PinPoint* pin, bool captured) {
        hub.captured.push_back({Clock().FrameCount(), Clock().RealTimeNs(), pin, captured,
                                pin->OwnerType(), GameSave::Crowns(), hero->Score});
    }
};

} // namespace game::testing
