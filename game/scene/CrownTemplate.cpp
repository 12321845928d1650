#include "game/scene/CrownTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/Palette.h"

namespace game::scene {

namespace {

// The size of the crown lying on a pin, so a collected one lands on the stack unchanged.
constexpr float kSize = 0.35f;

std::shared_ptr<engine::Template> MakeCrownTemplate() {
    return std::make_shared<engine::Template>("Crown", [](engine::SceneObject& root) {
        root.GetTransform().SetLocalScale({kSize, kSize, kSize});
        auto* mesh = root.AddComponent<engine::MeshRenderer>();
        mesh->shape = engine::PrimitiveShape::Cone;
        mesh->SetMaterial(Palette::Crown());
        root.AddComponent<engine::BlobShadow>()->radius = 0.5f;

        // Off while carried, so taps and ray casts pass through the stack.
        auto* collider = root.AddComponent<engine::SphereCollider>();
        collider->radius = 0.5f;
        collider->SetEnabled(false);

        // Kinematic (the default) while carried: the stack moves with the hero.
        auto* body = root.AddComponent<engine::RigidBody>();
        body->mass = 0.2f;
        body->radius = kSize * 0.5f;
        body->bounciness = 0.3f;
    });
}

} // namespace

const std::shared_ptr<engine::Template>& CrownTemplate() {
    static const std::shared_ptr<engine::Template> crown = MakeCrownTemplate();
    return crown;
}

} // namespace game::scene
