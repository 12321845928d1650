/*
 * Builds one pin template for each PinType and hands them out by kind. PinTemplate makes them all
 * on its first call and keeps them; PinMaps pairs each with its kind. A template's builder hangs
 * the common parts on the root, then AddAttack adds what differs by kind: the fight, and the
 * guard, castle or flag it uses. StandHeight ties the two together, since the crown and label are
 * placed by the height of what AddAttack will stand on the pin. Components are wired by pointers
 * to objects just created under the same root, so parts are built before whatever points to them.
 */
#include "game/scene/PinTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/bridge/LookAtCamera.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/capture/AttackAnimationMult.h"
#include "game/capture/AttackAnimationNeutral.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/EnemyCastle.h"
#include "game/hero/Character.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/scene/CrownTemplate.h"
#include "game/scene/HeroBuild.h"
#include "game/scene/MeshPart.h"
#include "game/scene/Palette.h"

#include <array>
#include <string>

namespace game::scene {

namespace {

// The pin rests on its root's ground level, so its top is at y = kHeight; whatever stands on it is
// placed from there. The mesh and the collider both take their size from these two values and so
// stay matched.
constexpr float kRadius = 0.6f;
constexpr float kHeight = 0.3f;
// Guards are thrown hard enough to fly off the pin, heroes knocked back off it.
constexpr float kKickForce = 6.0f;
constexpr float kGuardSpeed = 3.0f; // guards never walk; the mover only turns them

// The position is the part's centre and the scale its full size: a cylinder of radius 0.6 takes
// 1.2 in x and z, and one 0.3 high sits on the ground at y = 0.15.
engine::SceneObject* Part(engine::SceneObject& parent, const char* name,
                          engine::PrimitiveShape shape,
                          const std::shared_ptr<engine::Material>& material, engine::Vec3 position,
                          engine::Vec3 scale) {
    return MeshPart(parent.GetTransform(), name, shape, material, position, scale);
}

// Indexed by the enum's value, so the entries must keep PinType's order, the same one
// PinTemplate's array relies on; a new kind needs an entry in both. The materials are made once
// and shared by the disc under each pin and the multipliers' banners.
const std::shared_ptr<engine::Material>& KindMaterial(PinType type) {
    static const std::array<std::shared_ptr<engine::Material>, 5> kinds{
        engine::Material::Make("Kind neutral", {0.9f, 0.89f, 0.86f}),
        engine::Material::Make("Kind enemy", {0.84f, 0.37f, 0.0f}),
        engine::Material::Make("Kind x2", {0.8f, 0.47f, 0.65f}),
        engine::Material::Make("Kind x3", {0.6f, 0.3f, 0.55f}),
        engine::Material::Make("Kind enemy add", {0.6f, 0.24f, 0.02f}),
    };
    return kinds[static_cast<std::size_t>(type)];
}

// What stands on a pin, and so how high its crown and its label float above the top.
constexpr float kGuardHeight = 1.8f * kFigureScale;
// The tips of the tower roofs, the castle's highest point: AddCastle hangs those roofs down from
// this value, while the keep's roof ends lower, at 0.64 + 0.12 = 0.76.
constexpr float kCastleHeight = 0.95f;

// Measured from the pin's top, not from the ground. An enemy-add pin gives 0.95, so its crown lies
// at 0.3 + 0.95 + 0.08 = 1.33 and its label at 0.3 + 0.95 + 0.9 = 2.15. A multiplier gives 0
// despite its flag, because the flag stands off the centre, where the crown and label are.
float StandHeight(PinType type) {
    switch (type) {
    case PinType::Enemy:
        return kGuardHeight;
    case PinType::EnemyAdd:
        return kCastleHeight;
    case PinType::Neutral:
    case PinType::MultX2:
    case PinType::MultX3:
        break;
    }
    return 0;
}

// The multiplier's flag at the back of the pin, its banner over the top, clear of the centre
// where the hero stands.
engine::SceneObject* AddFlag(engine::SceneObject& root, PinType type) {
    engine::SceneObject* flag = root.GetScene().CreateObject("Flag", &root.GetTransform());
    // This puts the pole at x 0.36, z 0.3, about 0.47 from the centre and so inside the 0.6
    // radius. The banner reaches back from it to x = 0.02, with its lower edge 0.75 above the
    // pin's top.
    flag->GetTransform().SetLocalPosition({kRadius * 0.6f, kHeight, kRadius * 0.5f});
    Part(*flag, "Pole", engine::PrimitiveShape::Cylinder, Palette::FlagPole(), {0, 0.5f, 0},
         {0.05f, 1.0f, 0.05f});
    Part(*flag, "Banner", engine::PrimitiveShape::Cube, KindMaterial(type), {-0.18f, 0.86f, 0},
         {0.32f, 0.22f, 0.02f});
    return flag;
}

// The guard of an enemy pin, on its centre, facing the way the hero comes from and the camera
// looks from.
Character* AddGuard(engine::SceneObject& root) {
    engine::SceneObject* guard = root.GetScene().CreateObject("Guard", &root.GetTransform());
    guard->GetTransform().SetLocalPosition({0, kHeight, 0});
    guard->GetTransform().SetLocalRotation(engine::Quat::Euler(0, 180, 0));
    const FigureLook look{Palette::GuardBody(), Palette::Skin(), Palette::GuardLimbs(),
                          kFigureScale,         Palette::Face(), true};
    return BuildCharacter(*guard, look, kGuardSpeed).character;
}

// A keep with four corner towers under red roofs, and a debris emitter beside the model (not in
// it: the model is switched off when blown up, the debris must go on flying).
CastleViewController* AddCastle(engine::SceneObject& root) {
    engine::Scene& scene = root.GetScene();
    // The view is the parent of both the model and the debris and carries the controller, so
    // switching the model off leaves the other two running.
    engine::SceneObject* view = scene.CreateObject("CastleView", &root.GetTransform());
    view->GetTransform().SetLocalPosition({0, kHeight, 0});

    engine::SceneObject* castle = scene.CreateObject("Castle", &view->GetTransform());
    Part(*castle, "Keep", engine::PrimitiveShape::Cube, Palette::CastleWall(), {0, 0.26f, 0},
         {0.44f, 0.52f, 0.44f});
    Part(*castle, "KeepRoof", engine::PrimitiveShape::Cone, Palette::CastleRoof(), {0, 0.64f, 0},
         {0.4f, 0.24f, 0.4f});
    constexpr float kCorner = 0.22f;
    int n = 0;
    // Towers are numbered with z changing fastest: 0 and 1 stand at x = -0.22, 2 and 3 at x =
    // 0.22. The counter steps once per corner, so a tower and its roof share a number.
    for (float x : {-kCorner, kCorner})
        for (float z : {-kCorner, kCorner}) {
            const std::string index = std::to_string(n++);
            Part(*castle, ("Tower" + index).c_str(), engine::PrimitiveShape::Cylinder,
                 Palette::CastleWall(), {x, 0.35f, z}, {0.16f, 0.7f, 0.16f});
            Part(*castle, ("TowerRoof" + index).c_str(), engine::PrimitiveShape::Cone,
                 Palette::CastleRoof(), {x, kCastleHeight - 0.12f, z}, {0.22f, 0.24f, 0.22f});
        }
    auto* model = castle->AddComponent<EnemyCastle>();

    engine::SceneObject* debris = scene.CreateObject("Debris", &view->GetTransform());
    debris->GetTransform().SetLocalPosition({0, 0.4f, 0});
    auto* particles = debris->AddComponent<engine::ParticleEmitter>();
    particles->maxParticles = 64;
    particles->lifetime = 1.2f;
    particles->speed = 4.5f;
    particles->spreadDegrees = 55.0f;
    particles->size = 0.1f;
    particles->color = {0.6f, 0.56f, 0.5f, 1.0f};

    auto* controller = view->AddComponent<CastleViewController>();
    controller->_castle = model;
    controller->_particlesObject = &debris->GetTransform();
    controller->_particles = particles;
    return controller;
}

// The fight the pin plays when attacked: every kind carries exactly one.
void AddAttack(engine::SceneObject& root, PinType type, PinPoint& pin) {
    // There is no default case: a kind added to PinType gets no fight until it has a case here,
    // and if something stands on its pin, StandHeight needs one too.
    switch (type) {
    case PinType::Neutral:
        root.AddComponent<AttackAnimationNeutral>()->_animTime = 0.4f;
        break;
    case PinType::MultX2:
    case PinType::MultX3: {
        auto* attack = root.AddComponent<AttackAnimationMult>();
        attack->_animTime = 0.5f;
        attack->_flag = AddFlag(root, type);
        break;
    }
    case PinType::Enemy: {
        auto* attack = root.AddComponent<AttackAnimationEnemy>();
        attack->_pin = &pin;
        attack->_enemy = AddGuard(root);
        attack->_kickForce = kKickForce;
        attack->_animTime = 0.5f;
        break;
    }
    case PinType::EnemyAdd: {
        auto* attack = root.AddComponent<AttackAnimationCastle>();
        attack->_castleController = AddCastle(root);
        attack->_kickForce = kKickForce;
        attack->_animTime = 0.5f;
        break;
    }
    }
}

// The crown lying on the pin, the same model as the stack's; when a lost level drops the
// hero's stack it falls, so it carries the crown template's collider (off while lying or
// carried) and kinematic body.
engine::SceneObject* AddCrown(engine::SceneObject& root, float standHeight) {
    engine::SceneObject* crown = root.GetScene().CreateObject("Crown", &root.GetTransform());
    // The 0.08 keeps the crown just above whatever is below it: y = 0.38 on a pin with nothing
    // standing at its centre.
    crown->GetTransform().SetLocalPosition({0, kHeight + standHeight + 0.08f, 0});
    crown->GetTransform().SetLocalScale({kCrownSize, kCrownSize, kCrownSize});
    AddCrownModel(*crown);
    auto* collider = crown->AddComponent<engine::SphereCollider>();
    collider->radius = 0.5f;
    // Raised by half the model's height, so the sphere surrounds the crown's middle and not its
    // foot.
    collider->center = {0, kCrownModelHeight * 0.5f, 0};
    collider->SetEnabled(false);
    auto* body = crown->AddComponent<engine::RigidBody>();
    body->mass = 0.2f;
    body->radius = 0.02f;
    body->bounciness = 0.3f;
    crown->SetActive(false);
    return crown;
}

std::shared_ptr<engine::Template> MakePinTemplate(PinType type) {
    // The kind is captured by value, so the builder does not depend on this call's argument still
    // being alive when it runs.
    return std::make_shared<engine::Template>(
        "Pin" + std::string(PinTypeName(type)), [type](engine::SceneObject& root) {
            root.SetLayer(kPinsLayer);
            const float stand = StandHeight(type);
            engine::SceneObject* body =
                Part(root, "Body", engine::PrimitiveShape::Cylinder, Palette::PinForeign(),
                     {0, kHeight * 0.5f, 0}, {kRadius * 2, kHeight, kRadius * 2});
            // A flat disc on the ground, 0.66 in radius against the body's 0.6, so a 0.06 rim of
            // the kind's colour shows around the pin whatever material the body has.
            Part(root, "Kind", engine::PrimitiveShape::Cylinder, KindMaterial(type), {0, 0.02f, 0},
                 {kRadius * 2.2f, 0.04f, kRadius * 2.2f});
            // Lies flush on the top, from y = 0.30 to 0.32, and starts hidden; PinPoint gets it
            // below as _isActveObject.
            engine::SceneObject* marker =
                Part(root, "Active", engine::PrimitiveShape::Cylinder, Palette::PinMarker(),
                     {0, kHeight + 0.01f, 0}, {kRadius * 1.4f, 0.02f, kRadius * 1.4f});
            marker->SetActive(false);
            engine::SceneObject* crown = AddCrown(root, stand);

            engine::SceneObject* label =
                root.GetScene().CreateObject("Label", &root.GetTransform());
            label->GetTransform().SetLocalPosition({0, kHeight + stand + 0.9f, 0});
            auto* text = label->AddComponent<engine::Text>();
            text->fontSize = kWorldLabelSize;
            label->AddComponent<LookAtCamera>();

            root.AddComponent<engine::BlobShadow>()->radius = kRadius * 1.35f;

            auto* collider = root.AddComponent<engine::CylinderCollider>();
            collider->radius = kRadius;
            collider->height = kHeight;
            collider->center = {0, kHeight * 0.5f, 0};

            // The score visual and the pin share one Text, so a change made through either shows
            // on the same label.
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
            // OutBack runs a little past its end value and then settles back.
            pin->_showEasing = engine::Ease::OutBack;
            pin->_showDelay = {0.0f, 0.25f};

            // Comes last because the enemy's fight keeps a pointer to the PinPoint, which must
            // already be on the root.
            AddAttack(root, type, *pin);
        });
}

} // namespace

// The first call builds the whole array, whichever kind is asked for. The reference stays valid
// for the rest of the run, and the entries must follow PinType's numbering, as the kind is used
// directly as the index.
const std::shared_ptr<engine::Template>& PinTemplate(PinType type) {
    static const std::array<std::shared_ptr<engine::Template>, 5> templates{
        MakePinTemplate(PinType::Neutral), MakePinTemplate(PinType::Enemy),
        MakePinTemplate(PinType::MultX2), MakePinTemplate(PinType::MultX3),
        MakePinTemplate(PinType::EnemyAdd)};
    return templates[static_cast<std::size_t>(type)];
}

// Each call returns a new list over the same templates. A kind missing from the loop would still
// work through PinTemplate but would not be in the list.
std::vector<LevelLoader::PinMap> PinMaps() {
    std::vector<LevelLoader::PinMap> maps;
    for (PinType type :
         {PinType::Neutral, PinType::Enemy, PinType::MultX2, PinType::MultX3, PinType::EnemyAdd})
        maps.push_back({type, PinTemplate(type)});
    return maps;
}

} // namespace game::scene
