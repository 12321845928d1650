#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/bridge/CameraController.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/capture/CastleViewController.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/Colors.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/presentation/CameraNudge.h"
#include "game/presentation/CaptureBurst.h"
#include "game/presentation/CaptureHaptics.h"
#include "game/presentation/CaptureLook.h"
#include "game/presentation/CapturePop.h"
#include "game/presentation/DroppedBridge.h"
#include "game/presentation/ScoreSwell.h"
#include "game/scene/HeroBuild.h"
#include "game/scene/PinTemplates.h"
#include "tests/game/bridge/BridgeWorld.h"
#include "tests/game/presentation/SoundRecorder.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::Vec3;

constexpr engine::Color kHeroCurrent{0.3f, 0.7f, 0.95f, 1};
constexpr engine::Color kHero{0.0f, 0.4f, 0.7f, 1};

// Pins of the game's own templates, the owner palette, and the feedback under test.
class FeedbackWorld : public engine::testing::GameWorld {
public:
    FeedbackWorld() {
        Make<Colors>("Colors", [](Colors& colors) {
            colors._colors = {
                {PinOwnerType::Foreign, engine::Material::Make("Foreign", {0.7f, 0.7f, 0.7f})},
                {PinOwnerType::Hero, engine::Material::Make("Hero", kHero)},
                {PinOwnerType::HeroCurrent, engine::Material::Make("Current", kHeroCurrent)}};
        });
    }

    PinPoint& AddPin(PinType type, Vec3 at = {}) {
        engine::SceneObject* object = scene::PinTemplate(type)->Instantiate(at, {});
        return *object->GetComponent<PinPoint>();
    }
    // The rules' announcements of one fight: the attack while the pin is as it is, then the
    // owner the points step leaves, then the outcome.
    static void Fight(PinPoint& pin, bool won, PinOwnerType ownerAtOutcome) {
        EventsManager::OnAttackPoint.Raise(nullptr, &pin);
        if (won)
            pin.SetOwnerType(ownerAtOutcome);
        EventsManager::OnPointCaptured.Raise(&pin, won);
    }
};

struct Rest {
    engine::Transform* node;
    Vec3 position;
    Vec3 scale;
};

std::vector<Rest> RestOf(PinPoint& pin) {
    std::vector<Rest> rest;
    for (engine::Transform* child : pin.GetTransform().Children())
        rest.push_back({child, child->LocalPosition(), child->LocalScale()});
    return rest;
}

// The pop swells the pin's platform and lands every part back exactly, while the rules' own
// pop-in scales the pin's node: the two never fight, and a pop started again mid-way keeps the
// true rest.
TEST(CapturePopTest, LandsBackExactlyWhileTheLevelsPopInRuns) {
    FeedbackWorld world;
    CapturePop* pop = world.Make<CapturePop>("CapturePop");
    PinPoint& pin = world.AddPin(PinType::MultX2);
    world.Step();
    const Vec3 ownScale = pin.GetTransform().LocalScale();
    const std::vector<Rest> rest = RestOf(pin);
    engine::Transform* body = &pin._mesh->Owner().GetTransform();
    const Vec3 bodyScale = body->LocalScale();

    pin.Hide(0);
    pin.Show(0); // the pop-in: from zero to the pin's own scale, after a random delay
    pop->Pop(pin);
    world.StepSeconds(0.05);
    EXPECT_GT(body->LocalScale().x, bodyScale.x * 1.1f) << "the platform swells";
    pop->Pop(pin); // again, mid-swell
    world.StepSeconds(0.05);
    EXPECT_TRUE(pop->IfPopping(pin));

    world.StepSeconds(1);
    EXPECT_FALSE(pop->IfPopping(pin));
    EXPECT_EQ(pin.GetTransform().LocalScale(), ownScale);
    for (const Rest& r : rest) {
        EXPECT_EQ(r.node->LocalPosition(), r.position) << r.node->Owner().Name();
        EXPECT_EQ(r.node->LocalScale(), r.scale) << r.node->Owner().Name();
    }
}

// Only a pin taken from someone else pops: not a lost fight, nor a walk back onto a pin the
// hero holds (which the rules announce as captured too). A pin the hero has already bridged
// on from (a plain Hero pin at its outcome) still does.
// Only a pin taken that was not the hero's pops and buzzes short; a lost fight buzzes long; a
// walk back onto the hero's own pin (announced as captured too) does neither.
TEST(CapturePopTest, OnlyAFreshCapturePopsAndBuzzes) {
    struct Case {
        const char* name;
        PinOwnerType before;
        bool won;
        PinOwnerType atOutcome;
        bool pops;
        std::vector<int> buzzes;
    };
    const Case cases[] = {
        {"taken", PinOwnerType::Foreign, true, PinOwnerType::HeroCurrent, true, {20}},
        {"taken, hero already gone on",
         PinOwnerType::Foreign,
         true,
         PinOwnerType::Hero,
         true,
         {20}},
        {"lost", PinOwnerType::Foreign, false, PinOwnerType::Foreign, false, {90}},
        {"walked back onto", PinOwnerType::Hero, true, PinOwnerType::HeroCurrent, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedbackWorld world;
        testing::SoundRecorder recorder;
        CapturePop* pop = world.Make<CapturePop>("CapturePop");
        world.Make<CaptureHaptics>("CaptureHaptics");
        PinPoint& pin = world.AddPin(PinType::Neutral);
        pin.SetOwnerType(c.before);
        world.Step();
        FeedbackWorld::Fight(pin, c.won, c.atOutcome);
        world.Step();
        EXPECT_EQ(pop->IfPopping(pin), c.pops);
        EXPECT_EQ(recorder.Buzzes(), c.buzzes);
    }
}

// Sparks fly in the colour of a pin just taken (the palette's, whatever the pin shows by the
// time the outcome comes), more and whiter for a multiplier, from a sequence of their own; a
// castle throws only its own debris, as many as ever, tinted with the hero's colour.
TEST(CaptureBurstTest, SparksInTheNewOwnersColourAndACastleKeepsItsOwnDebris) {
    FeedbackWorld world;
    engine::ParticleEmitter* sparks = world.Make<engine::ParticleEmitter>(
        "Sparks", [](engine::ParticleEmitter& e) { e.ownRandomSeed = 3; });
    world.Make<CaptureBurst>("CaptureBurst", [&](CaptureBurst& burst) { burst._sparks = sparks; });
    PinPoint& neutral = world.AddPin(PinType::Neutral);
    PinPoint& triple = world.AddPin(PinType::MultX3, {3, 0, 0});
    PinPoint& castlePin = world.AddPin(PinType::EnemyAdd, {6, 0, 0});
    world.Step();
    engine::Random::Seed(21);
    const std::uint32_t nextDraw = engine::Random::NextUInt();
    engine::Random::Seed(21);

    FeedbackWorld::Fight(neutral, true, PinOwnerType::Hero);
    const CaptureLook plain = CaptureLook::For(PinType::Neutral);
    ASSERT_EQ(sparks->ParticleCount(), static_cast<std::size_t>(plain.sparks));
    const engine::Color expected =
        engine::Color::Lerp(kHeroCurrent, engine::Color::White(), plain.whiten);
    EXPECT_EQ(sparks->color, expected);
    EXPECT_GT(sparks->At(0).position.y, neutral.Position().y);

    sparks->Clear();
    FeedbackWorld::Fight(triple, true, PinOwnerType::HeroCurrent);
    EXPECT_GT(sparks->ParticleCount(), static_cast<std::size_t>(plain.sparks));
    EXPECT_GT(sparks->color.r, expected.r) << "whiter";
    EXPECT_EQ(engine::Random::NextUInt(), nextDraw) << "the run's own sequence is untouched";

    sparks->Clear();
    auto* castle = dynamic_cast<AttackAnimationCastle*>(castlePin.AttackAnimation());
    ASSERT_NE(castle, nullptr);
    engine::ParticleEmitter& debris = *castle->_castleController->_particles;
    const engine::Color stone = debris.color;
    EventsManager::OnAttackPoint.Raise(nullptr, &castlePin);
    const engine::Color tinted = debris.color;
    EXPECT_NE(tinted, stone);
    EXPECT_GT(tinted.b, stone.b) << "toward the hero's blue";
    castle->_castleController->Kill({1, 0, 0}); // the rules blow it up
    castlePin.SetOwnerType(PinOwnerType::HeroCurrent);
    EventsManager::OnPointCaptured.Raise(&castlePin, true);
    EXPECT_EQ(debris.ParticleCount(), 30u);
    EXPECT_EQ(sparks->ParticleCount(), 0u);
    EventsManager::OnAttackPoint.Raise(nullptr, &castlePin);
    EXPECT_EQ(debris.color, tinted) << "tinted once";
}

// The hero's number swells while it counts, the more the bigger the gain against the score
// (a multiplier's most), and lands back exactly on the label's own size and colour.
TEST(ScoreSwellTest, TheCountSwellsByItsGainAndSettlesExactly) {
    FeedbackWorld world;
    Hero* hero = scene::BuildHero(world.scene(), nullptr)->Hero();
    ScoreSwell* swell = world.Make<ScoreSwell>("ScoreSwell");
    world.Step();
    engine::Text& label = *hero->Owner().GetComponent<ScoreVisualOne>()->_text;
    const Vec3 restScale = label.Owner().GetTransform().LocalScale();
    const engine::Color restColour = label.color;

    auto peakOf = [&](int score, float time) {
        hero->SetScore(score, time);
        float peak = 0;
        for (int frame = 0; frame < 60; ++frame) {
            world.Step();
            peak = std::max(peak, swell->Swell());
        }
        EXPECT_EQ(label.Owner().GetTransform().LocalScale(), restScale);
        EXPECT_EQ(label.color, restColour);
        return peak;
    };
    peakOf(10, 0.3f);
    const float small = peakOf(12, 0.3f); // +2 on 10
    const float tripled = peakOf(36, 0.5f);
    EXPECT_GT(small, 0.1f);
    EXPECT_GT(tripled, small * 1.5f);
    EXPECT_EQ(peakOf(0, 0), 0) << "a reset shows nothing";
}

// The camera's path under a controller glide, frame by frame, with or without a jolt on a
// blow part-way: the camera's own pose and the view it draws with.
struct Glide {
    std::vector<Vec3> positions;
    std::vector<Vec3> viewPoints;
    const void* moveTween = nullptr;
    bool moveStillRunning = false;
    Vec3 finalNudge{};
};

Glide RunGlide(bool blow) {
    engine::testing::GameWorld world;
    engine::SceneObject* object = world.scene().CreateObject("Main Camera");
    object->GetTransform().SetPositionAndRotation({0, 10, -12}, engine::Quat::Euler(55, 0, 0));
    engine::Camera* camera = object->AddComponent<engine::Camera>();
    CameraController* controller = world.Make<CameraController>("CameraController");
    world.Make<CameraNudge>("CameraNudge");
    world.Step();
    controller->AlignToPosition({4, 8, -6}, 1.0f);
    Glide glide;
    glide.moveTween = controller->MoveTween().get();
    for (int frame = 0; frame < 90; ++frame) {
        if (blow && frame == 20)
            AttackAnimationEnemy::OnBlow.Raise(nullptr, true);
        world.Step();
        glide.positions.push_back(object->GetTransform().Position());
        glide.viewPoints.push_back(camera->ViewPosition());
        if (frame == 40) // the glide is still on, the jolt long settled
            glide.moveStillRunning = controller->MoveTween()->IsActive() &&
                                     controller->MoveTween().get() == glide.moveTween;
    }
    glide.finalNudge = camera->nudge;
    return glide;
}

// The jolt goes around the camera controller: its glide is neither ended nor bent, the camera
// object follows exactly the same path, only the view moves for a moment, and the view ends
// exactly where the rules put the camera.
TEST(CameraNudgeTest, AJoltDuringAGlideLeavesTheGlideAndEndsOnIt) {
    const Glide calm = RunGlide(false);
    const Glide jolted = RunGlide(true);
    EXPECT_TRUE(jolted.moveStillRunning);
    EXPECT_EQ(jolted.positions, calm.positions);
    float moved = 0;
    for (std::size_t i = 0; i < jolted.viewPoints.size(); ++i)
        moved = std::max(moved, (jolted.viewPoints[i] - jolted.positions[i]).Length());
    EXPECT_GT(moved, 0.05f) << "the view jolts";
    EXPECT_LT(moved, 0.5f) << "a nudge, not a move";
    // Settled within a third of a second of the blow (frame 20, 60 frames a second).
    for (std::size_t i = 40; i < jolted.viewPoints.size(); ++i)
        ASSERT_EQ(jolted.viewPoints[i], jolted.positions[i]) << "frame " << i;
    EXPECT_EQ(jolted.finalNudge, Vec3{});
    EXPECT_EQ(jolted.positions.back(), (Vec3{4, 8, -6}));
}

// A bridge let go on empty ground: the rules destroy it in that frame, and a copy of its
// planks, with nothing the rules could touch, springs back to the end on the hero's pin and is
// gone within its time.
TEST(DroppedBridgeTest, ACopySpringsBackToTheHerosPinAndGoes) {
    testing::BridgeWorld world;
    DroppedBridge* dropped = world.Make<DroppedBridge>("Feedback");
    PinPoint* start = world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
    world.DeliverPins();
    world.SetStage(StageState::Game);
    world.Press({0, 0, 0});
    world.Step();
    // Dragged off the axes, so the planks are turned in the world.
    for (float d = 0.5f; d <= 4.0f; d += 0.5f) {
        world.Move({0.6f * d, 0, 0.8f * d});
        world.Step();
    }
    auto* wire = world.scene().FindComponent<Wire>();
    ASSERT_NE(wire, nullptr);
    const Vec3 anchor = wire->_point1->Position();
    const int links = wire->Chain()->ActiveLinkCount();
    ASSERT_GT(links, 3);
    // A plank's look (its link's first child) carries the turn along the rope.
    std::vector<engine::Quat> looks;
    for (const auto& link : wire->Chain()->Links())
        if (link && link->ActiveSelf() && link->GetTransform().ChildCount() > 0)
            looks.push_back(link->GetTransform().Child(0)->Rotation());

    world.Release({2.4f, 0, 3.2f});
    world.Step();
    EXPECT_EQ(world.WireCount(), 0) << "the bridge itself goes at once";
    EXPECT_TRUE(world.connections.empty());
    engine::SceneObject* copy = world.scene().Find("DroppedBridgeCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<int>(copy->GetTransform().Children().size()), links);
    EXPECT_TRUE(copy->GetComponentsInChildren<engine::Collider>(true).empty());
    ASSERT_EQ(looks.size(), copy->GetTransform().Children().size());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const engine::Transform* plank = copy->GetTransform().Children()[i];
        ASSERT_GT(plank->ChildCount(), 0u);
        EXPECT_GT(std::abs(engine::Quat::Dot(plank->Child(0)->Rotation(), looks[i])), 0.999f)
            << "plank " << i << " of the copy turned as the bridge's was";
    }
    auto farthest = [&] {
        float d = 0;
        for (const engine::Transform* plank : copy->GetTransform().Children())
            d = std::max(d, (plank->Position() - anchor).Length());
        return d;
    };
    const float atRelease = farthest();
    EXPECT_GT(atRelease, 2.5f);
    world.StepSeconds(dropped->_time * 0.5);
    EXPECT_LT(farthest(), atRelease * 0.5f) << "on its way back to the hero's pin";
    EXPECT_NEAR(start->Position().x, anchor.x, start->Radius() + 0.01f);

    world.StepSeconds(dropped->_time * 0.5 + 0.02);
    EXPECT_EQ(world.scene().Find("DroppedBridgeCopy"), nullptr);
}

} // namespace
} // namespace game
