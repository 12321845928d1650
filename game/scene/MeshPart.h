#pragma once

#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <string>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game::scene {

// A child of `parent` drawn as `shape` in `material`, at `position` (local) and `scale`: the
// brick the low-poly models are built from.
engine::SceneObject* MeshPart(engine::Transform& parent, const std::string& name,
                              engine::PrimitiveShape shape,
                              const std::shared_ptr<engine::Material>& material,
                              engine::Vec3 position, engine::Vec3 scale);

} // namespace game::scene
