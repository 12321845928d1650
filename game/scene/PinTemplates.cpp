#include "game/scene/PinTemplates.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/bridge/LookAtCamera.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/scene/Palette.h"

#include <array>
#include <string>

namespace game::scene {

namespace {

constexpr float kRadius = 0.6f;
constexpr float kHeight = 0.3f;

engine::SceneObject* Part(engine::SceneObject& parent, const char* name,
                          engine::PrimitiveShape shape,
                          const std::shared_ptr<engine::Material>& material, engine::Vec3 position,
                          engine::Vec3 scale) {
    engine::SceneObject* part = parent.GetScene().CreateObject(name, &parent.GetTransform());
    part->GetTransform().SetLocalPosition(position);
    part->GetTransform().SetLocalScale(scale);
    auto* mesh = part->AddComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->SetMaterial(material);
    return part;
}

const std::shared_ptr<engine::Material>& KindMaterial(PinType type) {
    static const std::array<std::shared_ptr<engine::Material>, 5> kinds{
        engine::Material::Make("Kind neutral", {0.85f, 0.85f, 0.82f}),
        engine::Material::Make("Kind enemy", {0.86f, 0.22f, 0.2f}),
        engine::Material::Make("Kind x2", {0.62f, 0.35f, 0.9f}),
        engine::Material::Make("Kind x3", {0.45f, 0.2f, 0.8f}),
        engine::Material::Make("Kind enemy add", {0.55f, 0.12f, 0.12f}),
    };
    return kinds[static_cast<std::size_t>(type)];
}

std::shared_ptr<engine::Template> MakePinTemplate(PinType type) {
    return std::make_shared<engine::Template>(
        "Pin" + std::string(PinTypeName(type)), [type](engine::SceneObject& root) {
            root.SetLayer(kPinsLayer);
            engine::SceneObject* body =
                Part(root, "Body", engine::PrimitiveShape::Cylinder, Palette::PinForeign(),
                     {0, kHeight * 0.5f, 0}, {kRadius * 2, kHeight, kRadius * 2});
            Part(root, "Kind", engine::PrimitiveShape::Cylinder, KindMaterial(type), {0, 0.02f, 0},
                 {kRadius * 2.2f, 0.04f, kRadius * 2.2f});
            engine::SceneObject* marker =
                Part(root, "Active", engine::PrimitiveShape::Cylinder, Palette::PinMarker(),
                     {0, kHeight + 0.01f, 0}, {kRadius * 1.4f, 0.02f, kRadius * 1.4f});
            marker->SetActive(false);
            engine::SceneObject* crown =
                Part(root, "Crown", engine::PrimitiveShape::Cone, Palette::Crown(),
                     {0, kHeight + 0.2f, 0}, {0.35f, 0.35f, 0.35f});
            crown->SetActive(false);

            engine::SceneObject* label =
                root.GetScene().CreateObject("Label", &root.GetTransform());
            label->GetTransform().SetLocalPosition({0, kHeight + 0.9f, 0});
            auto* text = label->AddComponent<engine::Text>();
            label->AddComponent<LookAtCamera>();

            auto* collider = root.AddComponent<engine::CylinderCollider>();
            collider->radius = kRadius;
            collider->height = kHeight;
            collider->center = {0, kHeight * 0.5f, 0};

            auto* visual = root.AddComponent<ScoreVisualOne>();
            visual->_text = text;

            auto* pin = root.AddComponent<PinPoint>();
            pin->_type = type;
            pin->_radius = kRadius;
            pin->_text = text;
            pin->_mesh = body->GetComponent<engine::MeshRenderer>();
            pin->_isActveObject = marker;
            pin->_crownObject = crown;
            pin->_showTime = 0.35f;
            pin->_showEasing = engine::Ease::OutBack;
            pin->_showDelay = {0.0f, 0.25f};
        });
}

} // namespace

const std::shared_ptr<engine::Template>& PinTemplate(PinType type) {
    static const std::array<std::shared_ptr<engine::Template>, 5> templates{
        MakePinTemplate(PinType::Neutral), MakePinTemplate(PinType::Enemy),
        MakePinTemplate(PinType::MultX2), MakePinTemplate(PinType::MultX3),
        MakePinTemplate(PinType::EnemyAdd)};
    return templates[static_cast<std::size_t>(type)];
}

} // namespace game::scene
