#include "game/scene/HeroBuild.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "game/bridge/LookAtCamera.h"
#include "game/capture/CrownsController.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/HeroController.h"
#include "game/hero/RagdollController.h"
#include "game/level/ScoreVisualOne.h"
#include "game/presentation/UprightFollower.h"
#include "game/presentation/ShadowOnSurface.h"
#include "game/scene/CrownTemplate.h"
#include "game/scene/Palette.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SceneBuild.h"

namespace game::scene {

namespace {

constexpr float kFigureHeight = 1.8f; // at scale 1
constexpr float kHeroSpeed = 3.5f;
// The score label floats this far above the head.
constexpr float kLabelLift = 0.45f;
// How far the first crown sits down on the head, and the rise from one crown to the next.
constexpr float kCrownSink = 0.05f;
constexpr float kCrownShift = 0.125f;

// The stack's node: on top of the head and upright, so ten crowns stand straight above the hero
// however the figure leans or the rope sways; slot 0 sits a little down on the head.
engine::Transform& AddCrownStack(engine::SceneObject& hero, const FigureParts& figure) {
    engine::Scene& scene = hero.GetScene();
    engine::SceneObject* stack = scene.CreateObject("CrownStack", &hero.GetTransform());
    stack->GetTransform().SetLocalPosition(
        {0, kFigureHeight * kFigureScale - kCrownSink, 0}); // until it first follows the head
    auto* follower = stack->AddComponent<UprightFollower>();
    follower->_target = figure.crownBase;
    follower->_facing = &hero.GetTransform();
    follower->_while = figure.animator;
    follower->_offset = {0, -kCrownSink, 0};
    engine::SceneObject* base = scene.CreateObject("StackBase", &stack->GetTransform());
    base->GetTransform().SetLocalRotation(engine::Quat::Euler(-90, 0, 0)); // forward points up
    return base->GetTransform();
}

void SetUpCrowns(CrownsController& crowns, engine::Transform& base,
                 engine::ParticleEmitter& burst) {
    crowns._container = base.Parent();
    crowns._startPoint = &base;
    crowns._crownPrefab = CrownTemplate();
    crowns._particles = &burst;
    // Each crown's band covers the tips of the one below: ten stand lower than the hero is tall.
    crowns._shift = kCrownShift;
    // A high arc and a short homing, about half a second in all.
    crowns._jumpForce = 1.0f;
    crowns._jumpTime = 0.4f;
    crowns._jumpEasing = engine::Ease::Linear;
    crowns._rotateEasing = engine::Ease::OutQuad;
    crowns._convertionTime = 0.6f;
    // A score pop-up lives 0.42 s: with three lanes, a lane is free again after 0.45 s.
    crowns._convertionDelay = 0.15f;
    crowns._convertionHeight = 1.5f;
    crowns._convertionScale = 1.8f;
    crowns._convertionEasing = engine::Ease::OutQuad;
    crowns._convertionRandom = 0.3f;
}

// Gold sparks thrown upward where a crown turns into score.
engine::ParticleEmitter& AddCrownBurst(engine::SceneObject& hero) {
    // A node of its own, so that turning the emitter upward does not tilt the hero.
    engine::SceneObject* node = hero.GetScene().CreateObject("CrownBurst", &hero.GetTransform());
    node->GetTransform().SetLocalRotation(engine::Quat::Euler(-90, 0, 0)); // forward points up
    auto* burst = node->AddComponent<engine::ParticleEmitter>();
    burst->maxParticles = 256;
    // At speed 3 against a pull of 4, a spark thrown straight up peaks after 0.75 seconds, about
    // 1.1 units up, just before its life ends.
    burst->lifetime = 0.8f;
    burst->speed = 3.0f;
    burst->spreadDegrees = 70.0f;
    burst->size = 0.08f;
    burst->gravity = 4.0f;
    burst->color = {1.0f, 0.82f, 0.2f, 1.0f};
    return *burst;
}

} // namespace

CharacterBuild BuildCharacter(engine::SceneObject& root, const FigureLook& look, float speed) {
    const FigureParts figure = BuildFigure(root, look);
    root.AddComponent<engine::BlobShadow>()->radius = 0.32f * (look.scale > 0 ? look.scale : 1.0f);
    // On the pin or plank under the figure, where the ground's shadow would be hidden.
    root.AddComponent<ShadowOnSurface>()->_mask = 1u << kPinsLayer;

    auto* animator = root.AddComponent<HeroAnimator>();
    animator->_animator = figure.animator;

    engine::Transform* bodyNode = root.GetTransform().Find("Body");
    engine::SceneObject& ragdollNode = bodyNode ? bodyNode->Owner() : root;
    auto* ragdoll = ragdollNode.AddComponent<RagdollController>();
    ragdoll->_ragdollCenterBody = figure.centerBody;

    auto* move = root.AddComponent<CharacterMove>();
    move->_speed = speed;

    auto* character = root.AddComponent<Character>();
    character->_height = kFigureHeight * (look.scale > 0 ? look.scale : 1.0f);
    character->_heroAnimator = animator;
    character->_ragdollController = ragdoll;
    character->_characterMove = move;
    character->_startAnimation = HeroAnimator::State::Idle;
    return {character, figure};
}

HeroController* BuildHero(engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* object = scene.CreateObject("Hero", parent);
    object->SetActive(false);

    const FigureLook look{Palette::HeroBody(), Palette::Skin(), Palette::HeroLimbs(), kFigureScale,
                          Palette::Face()};
    const CharacterBuild body = BuildCharacter(*object, look, kHeroSpeed);
    // The hero stands on pins it is no child of: it looks for the one below it.
    object->GetComponent<ShadowOnSurface>()->_castDown = true;

    auto* crowns = object->AddComponent<CrownsController>();
    SetUpCrowns(*crowns, AddCrownStack(*object, body.figure), AddCrownBurst(*object));

    engine::SceneObject* label = scene.CreateObject("ScoreLabel", &object->GetTransform());
    label->GetTransform().SetLocalPosition({0, body.character->Height() + kLabelLift, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = kWorldLabelSize;
    label->AddComponent<LookAtCamera>();
    // On the hero's own object, where the hero looks for its display.
    object->AddComponent<ScoreVisualOne>()->_text = text;

    auto* hero = object->AddComponent<Hero>();
    hero->_character = body.character;
    hero->_crownsController = crowns;
    object->SetActive(true);

    return Build<HeroController>(scene, "HeroController", parent,
                                 [hero](HeroController& controller) { controller._hero = hero; });
}

} // namespace game::scene
