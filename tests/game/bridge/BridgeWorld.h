/*
 * Turns positions in the world into pointer input and records the connections that come out, so
 * tests can speak in world units. A press is projected to a pixel, passed to the runtime's input
 * and handled by the connector on the next Step; a resulting connection comes back through the
 * event hub. A drag can start only after DeliverPins and SetStage(Game), which the constructor
 * leaves to the test.
 */
#pragma once

// A world for the bridge drag: the play camera, the connector with the game's bridge
// template, a level's pins delivered through the hub, and a scripted pointer.

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/rope/RopeChain.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"
#include "game/core/EventsManager.h"
#include "game/level/LevelCamera.h"
#include "game/level/PinPoint.h"
#include "game/scene/WireTemplate.h"
#include "tests/support/GameWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

struct Connection {
    PinPoint* from;
    PinPoint* to;
    engine::RopeChain* chain;
    // Copied during the event, since a later connection overwrites the connector's field.
    PinPoint* lastConnectedAtRaise;
};

class BridgeWorld : public engine::testing::GameWorld {
public:
    // The drag plane's height, used both to place it and to aim the pointer; the two must agree or
    // presses land beside their targets.
    static constexpr float kTraceY = 0.3f;
    static constexpr float kConnectRadius = 1.0f;

    BridgeWorld() {
        runtime().GetInput().SetSource(&pointer);
        engine::SceneObject* camera = scene().CreateObject("Main Camera");
        // Backs off 12 units against the view direction, so the camera looks at (0, 0, 2) whatever
        // its rotation.
        camera->GetTransform().SetPositionAndRotation(
            engine::Vec3{0, 0, 2} - LevelCamera::Rotation() * engine::Vec3::Forward() * 12.0f,
            LevelCamera::Rotation());
        camera->AddComponent<engine::Camera>();
        respPoint = scene().CreateObject("WireRespPoint");
        respPoint->GetTransform().SetPosition({0, kTraceY, 0});
        connector = Make<BridgeConnector>("BridgeConnector", [&](BridgeConnector& c) {
            c._wirePrefab = scene::WireTemplate();
            c._wireRespPoint = &respPoint->GetTransform();
            c._connectRadius = kConnectRadius;
        });
        EventsManager::OnPointsConnected.Subscribe(this, &BridgeWorld::Connected);
        Step(); // the connector's first frame builds the trace plane
    }
    // The hub's events are static and outlive this world, so a subscription left behind would call
    // a destroyed object.
    ~BridgeWorld() { EventsManager::OnPointsConnected.Unsubscribe(this, &BridgeWorld::Connected); }

    PinPoint* AddPin(engine::Vec3 position, PinOwnerType owner = PinOwnerType::Foreign,
                     float radius = 0.5f) {
        PinPoint* pin = Make<PinPoint>("Pin " + std::to_string(pins->size()),
                                       [&](PinPoint& p) { p._radius = radius; });
        pin->GetTransform().SetPosition(position);
        pin->SetOwnerType(owner);
        pins->push_back(pin);
        return pin;
    }
    void DeliverPins() { EventsManager::OnLevelLoaded.Raise(pins); }
    void SetStage(StageState state) { EventsManager::OnStageStateChanged.Raise(state); }

    // The pixel over a world point seen on the trace plane.
    engine::Vec2 Screen(engine::Vec3 world) const {
        // The given height is ignored. Seen at a slant, a pixel taken at height 0 would hit the
        // drag plane somewhere else.
        engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint({world.x, kTraceY, world.z});
        return {s.x, s.y};
    }
    void Press(engine::Vec3 world) { pointer.Press(Screen(world)); }
    void Move(engine::Vec3 world) { pointer.Move(Screen(world)); }
    void Release(engine::Vec3 world) { pointer.Release(Screen(world)); }
    // Press at `from`, one held frame, release at `to`.
    void Drag(engine::Vec3 from, engine::Vec3 to) {
        Press(from);
        Step();
        // The finger gets a held frame at the end point before it lifts.
        Move(to);
        Step();
        Release(to);
        Step();
    }

    // Searches the scene, not the connector's list, so forgotten bridges count too.
    int WireCount() { return static_cast<int>(scene().FindComponents<Wire>().size()); }

    engine::ScriptedInput pointer;
    engine::SceneObject* respPoint = nullptr;
    BridgeConnector* connector = nullptr;
    SharedPinList pins = std::make_shared<PinList>();
    std::vector<Connection> connections;

private:
    void Connected(PinPoint* from, PinPoint* to, engine::RopeChain* chain) {
        connections.push_back({from, to, chain, connector->LastConnectedPin.Get()});
    }
};

} // namespace game::testing
