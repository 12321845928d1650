/*
 * Turns one shape, material and placement into a drawable scene object, which it hands back so
 * that callers can add further components or switch it off.
 */
#include "game/scene/MeshPart.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game::scene {

engine::SceneObject* MeshPart(engine::Transform& parent, const std::string& name,
                              engine::PrimitiveShape shape,
                              const std::shared_ptr<engine::Material>& material,
                              engine::Vec3 position, engine::Vec3 scale) {
    // The scene is taken from the parent's owner, so a part cannot end up in another scene than
    // its parent.
    engine::SceneObject* part = parent.Owner().GetScene().CreateObject(name, &parent);
    part->GetTransform().SetLocalPosition(position);
    part->GetTransform().SetLocalScale(scale);
    auto* mesh = part->AddComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->SetMaterial(material);
    return part;
}

} // namespace game::scene
