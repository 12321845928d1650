#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game {
class KingdomController;
}

namespace game::scene {

// The kingdom under `parent`: the controller's node with the kingdom pin, the camera anchor
// and the scenery (walls and towers that rise from the ground, houses that spread from the
// keep, trees that appear in a saved random order), the kingdom's progress and both walks,
// there and back. Everything starts hidden, far off to the side.
KingdomController* BuildKingdom(engine::Scene& scene, engine::Transform* parent);

} // namespace game::scene
