// The look of the world in the game scene: the landscape's props stay clear of every shipped
// level, figures cast their shadows on what they stand on, and a frame still draws in a few
// calls.

#include "game/presentation/Scenery.h"
#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/InterfaceGather.h"
#include "engine/draw/WorldGather.h"
#include "engine/render/BlobShadow.h"
#include "engine/rope/RopeChain.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"
#include "game/presentation/PropField.h"
#include "game/scene/GameTuning.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr const char* kLevels[] = {"Tutorial1", "Tutorial2", "Stage1", "Stage2", "Stage3",
                                   "Stage4",    "Stage5",    "Stage6", "Stage7", "Stage8",
                                   "Stage9",    "Stage10",   "Stage11"};

using engine::Vec2;
using engine::Vec3;

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float l2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        l2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2, 0.f, 1.f) : 0.0f;
    const Vec2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

Vec2 Ground(Vec3 p) {
    return {p.x, p.z};
}

// Draw calls a frame of `list` takes, as the renderer issues them: the sky, one per shape of
// solids (twice for faded ones: depth, then colour), the shadows, the labels, each layer.
int DrawCalls(const engine::DrawList& list) {
    int calls = list.hasCamera ? 1 : 0;
    for (const auto& batch : list.meshes)
        calls += !batch.empty();
    for (const auto& batch : list.fadedMeshes)
        calls += batch.empty() ? 0 : 2;
    calls += list.shadows.QuadCount() > 0;
    calls += list.labels.QuadCount() > 0;
    for (int i = 0; i < list.layerCount; ++i)
        calls += list.layers[static_cast<std::size_t>(i)].sprites.QuadCount() > 0;
    return calls;
}

// Every shipped level played through: at sampled frames of play, no prop that shows stands
// within the margin of a pin of the level, or of the ground between any two of them (where a
// bridge can run), the menu pin the level was entered from counted while it stands.
TEST(SceneryTest, PropsStayClearOfEveryPinAndEveryBridgeOfEveryShippedLevel) {
    engine::Screen::SetSize(540, 960);
    engine::testing::GameSceneWorld world;
    for (const char* level : kLevels)
        world.AddShippedLevel(level);
    LevelNameHelper::SaveLevelNum(0);
    world.Start();
    const Scenery* scenery = world.scene().FindComponent<Scenery>();
    const LevelLoader* loader = world.scene().FindComponent<LevelLoader>();
    ASSERT_TRUE(scenery && loader);
    const float clearance = scene::tuning::kPropPinMargin;

    std::ostringstream log;
    AutoPlayer player(world.runtime(), {13, 0, 120}, log);
    std::set<std::string> checked;
    std::vector<std::string> problems;
    int fewestProps = 1 << 30;
    for (int frame = 0; player.Tick() == AutoPlayer::Progress::Playing; ++frame) {
        world.Step();
        const Stage* stage = Stage::Instance.Get();
        if (frame % 15 != 0 || !stage || stage->State() != StageState::Game)
            continue;
        const std::string level = LevelNameHelper::GetLevelFileName();
        checked.insert(level);
        std::vector<Vec2> pins;
        for (const engine::Handle<PinPoint>& pin : *loader->CreatedPins)
            if (pin)
                pins.push_back(Ground(pin->Position()));
        // The pin the level was entered from, while it stands.
        if (const MenuPinController* menu = MenuPinController::Instance.Get();
            menu && menu->Pin() && menu->Pin()->Owner().ActiveInHierarchy())
            pins.push_back(Ground(menu->Pin()->Position()));
        int showing = 0;
        for (const Scenery::Prop& prop : scenery->Props()) {
            const engine::SceneObject* object = prop.object.Get();
            if (!object || !object->ActiveInHierarchy() ||
                !(object->GetTransform().LocalScale().x > 0.01f))
                continue;
            ++showing;
            const Vec2 at = Ground(object->GetTransform().Position());
            for (std::size_t i = 0; i < pins.size(); ++i)
                for (std::size_t j = i; j < pins.size(); ++j)
                    if (const float d = SegmentDistance(at, pins[i], pins[j]);
                        d < clearance && problems.size() < 10)
                        problems.push_back(level + ": a " + object->Name() + " " +
                                           std::to_string(d) + " from the pins " +
                                           std::to_string(i) + "-" + std::to_string(j));
        }
        fewestProps = std::min(fewestProps, showing);
    }
    EXPECT_EQ(player.RunsWon(), 13);
    EXPECT_EQ(checked.size(), std::size(kLevels));
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
    // Not vacuous: the land around every level has its props.
    EXPECT_GE(fewestProps, 20);
    engine::Screen::SetSize(1080, 1920);
}

// A prop stands where its cell puts it whatever the focus, so the view's travel never moves
// one; the hull keeps what lies between its points.
TEST(SceneryTest, PropsKeepTheirPlaceAndTheHullHoldsTheGroundBetweenPins) {
    PropField field;
    field.kindWeights = {1, 1, 1};
    field.kindRadii = {0.3f, 0.5f, 0.8f};
    std::vector<PropSpot> a, b;
    field.Place({0, 0, 0}, {}, a);
    field.Place({6, 0, -4}, {}, b);
    ASSERT_GT(a.size(), 20u);
    int shared = 0;
    for (const PropSpot& s : a)
        for (const PropSpot& t : b)
            if (s.cell == t.cell) {
                ++shared;
                EXPECT_EQ(s.position, t.position);
                EXPECT_EQ(s.kind, t.kind);
            }
    EXPECT_GT(shared, 10);

    const std::vector<Vec2> hull = PropField::Hull({{0, 0}, {4, 0}, {0, 4}, {1, 1}, {4, 0}});
    EXPECT_EQ(hull.size(), 3u);
    struct Case {
        Vec2 p;
        float outside;
    };
    for (const Case& c : {Case{{1, 1}, 0}, Case{{2, 2}, 0}, Case{{-1, 0}, 1}, Case{{2, -3}, 3},
                          Case{{3, 3}, std::sqrt(2.0f)}, Case{{5, 0}, 1}}) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        EXPECT_NEAR(PropField::Outside(hull, c.p), c.outside, 1e-4f);
    }
    // Two pins: the hull is their segment, so the ground between them is kept.
    EXPECT_NEAR(PropField::Outside(PropField::Hull({{0, 0}, {6, 0}}), {3, 1}), 1, 1e-4f);

    // A kept area keeps its margin plus each prop's reach.
    std::vector<PropSpot> kept;
    const KeptArea area{PropField::Hull({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}), 1.5f};
    field.Place({0, 0, 0}, {area}, kept);
    ASSERT_FALSE(kept.empty());
    for (const PropSpot& s : kept)
        EXPECT_GT(PropField::Outside(area.hull, Ground(s.position)),
                  1.5f + field.kindRadii[static_cast<std::size_t>(s.kind)] * s.scale);
}

// The pin of the level or the menu pin whose centre the point stands on.
const PinPoint* PinUnder(engine::testing::GameSceneWorld& world, Vec3 at) {
    std::vector<const PinPoint*> pins;
    if (const LevelLoader* loader = world.scene().FindComponent<LevelLoader>())
        for (const engine::Handle<PinPoint>& pin : *loader->CreatedPins)
            pins.push_back(pin.Get());
    if (const MenuPinController* menu = MenuPinController::Instance.Get())
        pins.push_back(menu->Pin());
    for (const PinPoint* pin : pins)
        if (pin && pin->Owner().ActiveInHierarchy() &&
            SegmentDistance(Ground(at), Ground(pin->Position()), Ground(pin->Position())) < 0.05f &&
            std::fabs(at.y - pin->Position().y - 0.3f) < 0.05f)
            return pin;
    return nullptr;
}

struct ShadowSeen {
    bool onPin = false, onPlank = false;
    std::vector<std::string> problems;
};

// The hero's shadow, at frames of the first tutorial: on the top of the pin it stands on and
// on the plank it rides, in the frame's draw list where the figure is.
TEST(SceneryTest, TheHerosShadowLiesOnItsPinAndOnThePlankItRides) {
    engine::Screen::SetSize(540, 960);
    engine::testing::GameSceneWorld world;
    world.AddShippedLevel("Tutorial1");
    LevelNameHelper::SaveLevelNum(0);
    world.Start();
    std::ostringstream log;
    AutoPlayer player(world.runtime(), {1, 0, 120}, log);
    ShadowSeen seen;
    engine::DrawList list;
    while (player.Tick() == AutoPlayer::Progress::Playing) {
        world.Step();
        const HeroController* controller = HeroController::Instance.Get();
        const Hero* hero = controller ? controller->Hero() : nullptr;
        if (!hero)
            continue;
        const engine::Transform& t = hero->GetTransform();
        const auto* shadow = hero->Owner().GetComponent<engine::BlobShadow>();
        ASSERT_NE(shadow, nullptr);
        const engine::Transform* link = t.Parent();
        const bool riding =
            link && link->Parent() && link->Parent()->Owner().GetComponent<engine::RopeChain>();
        const Vec3 at = t.Position();
        float expected = 0;
        if (riding) {
            // The plank's top plane, where it lies under the hero (who rides from the link
            // before towards this one's centre).
            const Vec3 up = link->Up();
            const Vec3 top = link->Position() + up * 0.025f;
            expected = top.y - (up.x * (at.x - top.x) + up.z * (at.z - top.z)) / up.y;
            seen.onPlank = true;
        } else if (const PinPoint* pin = PinUnder(world, at)) {
            expected = pin->Position().y + 0.3f; // the pins' height
            seen.onPin = true;
        } else {
            continue;
        }
        // A blob drawn under the hero at the surface, a little over it (the pin's own and the
        // carried crowns' lie on the ground below).
        list.Clear();
        engine::GatherWorld(world.scene(), engine::Camera::Main(), nullptr, list);
        const auto& v = list.shadows.Vertices();
        float nearest = 1e9f;
        for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
            const Vec3 centre = (v[q].position + v[q + 2].position) * 0.5f;
            // On a tilted plank the blob's centre lies along the plank's normal from the hero.
            if (SegmentDistance(Ground(centre), Ground(at), Ground(at)) < 0.1f &&
                std::fabs(centre.y - expected) < std::fabs(nearest - expected))
                nearest = centre.y;
        }
        if (std::fabs(nearest - expected) > 0.06f && seen.problems.size() < 5)
            seen.problems.push_back(
                std::string(riding ? "plank" : "pin") + ": the nearest shadow under the hero at " +
                std::to_string(nearest) + ", its surface at " + std::to_string(expected));
    }
    EXPECT_TRUE(seen.onPin);
    EXPECT_TRUE(seen.onPlank);
    for (const std::string& p : seen.problems)
        ADD_FAILURE() << p;
    engine::Screen::SetSize(1080, 1920);
}

// The largest level played through with its props around it still draws every frame in a
// few calls: the props are made of the same few shapes as everything else, one call each. The
// busiest frame (a fallen figure fading, the level's end on its own canvas) measured 18 (the
// test's record "busiestFrameDrawCalls"); the bound leaves room for a few more canvases.
TEST(SceneryTest, ALevelWithItsPropsDrawsInAFewCalls) {
    engine::Screen::SetSize(540, 960);
    engine::testing::GameSceneWorld world;
    world.AddShippedLevel("Stage11");
    LevelNameHelper::SaveLevelNum(12);
    world.Start();
    std::ostringstream log;
    AutoPlayer player(world.runtime(), {1, 0, 120}, log);
    engine::DrawList list;
    int most = 0, instances = 0;
    while (player.Tick() == AutoPlayer::Progress::Playing) {
        world.Step();
        list.Clear();
        engine::GatherWorld(world.scene(), engine::Camera::Main(), nullptr, list);
        engine::GatherInterface(world.scene(), nullptr, nullptr, list);
        most = std::max(most, DrawCalls(list));
        instances = std::max(instances, list.MeshInstanceCount());
    }
    EXPECT_EQ(player.RunsWon(), 1);
    EXPECT_GT(instances, 300) << "the props are not drawn";
    EXPECT_LE(most, 24);
    RecordProperty("busiestFrameDrawCalls", most);
    engine::Screen::SetSize(1080, 1920);
}

} // namespace
} // namespace game
