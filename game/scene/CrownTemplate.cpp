#include "game/scene/CrownTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/MeshPart.h"
#include "game/scene/Palette.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace game::scene {

namespace {

using Shape = engine::PrimitiveShape;

constexpr float kBandHeight = 0.28f;
constexpr float kPointHeight = kCrownModelHeight - kBandHeight;
constexpr int kPoints = 5;
constexpr float kTurn = 6.2831853f;

} // namespace

void AddCrownModel(engine::SceneObject& crown) {
    engine::Transform& t = crown.GetTransform();
    MeshPart(t, "Band", Shape::Cylinder, Palette::Crown(), {0, kBandHeight * 0.5f, 0},
             {1, kBandHeight, 1});
    // The lining shows on top, so the band reads as a ring and not as a drum.
    MeshPart(t, "Lining", Shape::Cylinder, Palette::CrownLining(), {0, kBandHeight + 0.005f, 0},
             {0.82f, 0.01f, 0.82f});
    const std::array<std::shared_ptr<engine::Material>, 2> jewels{Palette::CrownRuby(),
                                                                  Palette::CrownSapphire()};
    for (int i = 0; i < kPoints; ++i) {
        const float angle = static_cast<float>(i) / kPoints * kTurn;
        const float s = std::sin(angle), c = std::cos(angle);
        // Points stand just inside the rim, so a crown above hides their tips in its band.
        MeshPart(t, "Point" + std::to_string(i), Shape::Cone, Palette::Crown(),
                 {0.4f * s, kBandHeight + kPointHeight * 0.5f, 0.4f * c},
                 {0.26f, kPointHeight, 0.26f});
        // A cut stone: a cube turned onto its corner, facing out of the band. A crown is drawn
        // often (ten on the stack), and a round jewel would cost more than the whole rest.
        engine::SceneObject* jewel = MeshPart(
            t, "Jewel" + std::to_string(i), Shape::Cube, jewels[static_cast<std::size_t>(i % 2)],
            {0.5f * s, kBandHeight * 0.5f, 0.5f * c}, {0.12f, 0.12f, 0.06f});
        jewel->GetTransform().SetLocalRotation(
            engine::Quat::Euler(0, static_cast<float>(i) / kPoints * 360.0f, 45));
    }
}

namespace {

std::shared_ptr<engine::Template> MakeCrownTemplate() {
    return std::make_shared<engine::Template>("Crown", [](engine::SceneObject& root) {
        root.GetTransform().SetLocalScale({kCrownSize, kCrownSize, kCrownSize});
        AddCrownModel(root);
        root.AddComponent<engine::BlobShadow>()->radius = 0.5f;

        // Off while carried, so taps and ray casts pass through the stack.
        auto* collider = root.AddComponent<engine::SphereCollider>();
        collider->radius = 0.5f;
        collider->center = {0, kCrownModelHeight * 0.5f, 0};
        collider->SetEnabled(false);

        // Kinematic (the default) while carried: the stack moves with the hero.
        auto* body = root.AddComponent<engine::RigidBody>();
        body->mass = 0.2f;
        body->radius = 0.02f; // the origin is the base: it lands on its rim
        body->bounciness = 0.3f;
    });
}

} // namespace

const std::shared_ptr<engine::Template>& CrownTemplate() {
    static const std::shared_ptr<engine::Template> crown = MakeCrownTemplate();
    return crown;
}

} // namespace game::scene
