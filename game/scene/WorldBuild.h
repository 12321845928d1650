#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game {
class BridgeConnector;
class HeroController;
} // namespace game

namespace game::scene {

// The play camera's distance from the pin it frames, along its view.
inline constexpr float kStageCameraDistance = 12.0f;
// The trace plane: the top of the pins, where bridges leave their rims.
inline constexpr float kTraceHeight = 0.3f;
// How far from a pin's centre, on the ground, a touch still counts as on the pin.
inline constexpr float kConnectRadius = 1.2f;

// The play camera's offset from the pin it frames.
engine::Vec3 StageCameraOffset();

struct World {
    engine::Transform* pins; // where hand-placed pins go
    BridgeConnector* connector;
    HeroController* hero;
};

// Names the layers the world's pins and figures are on; scenes registered without it would
// find none of them by name.
void NameLayers();

// What every playable scene has under `root`: the main camera with its controller, the ground,
// the owner palette, the bridges (connector, tracer, trace plane), the swipe input and the hero
// standing on the trace plane at the origin.
World BuildWorld(engine::Scene& scene, engine::Transform* root);

// The capture flow and the attack resolution. Built after anything that must judge a capture
// before the hero steps onto the pin (the stage run subscribes when it is created).
void BuildCapture(engine::Scene& scene, engine::Transform* root);

} // namespace game::scene
