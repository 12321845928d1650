// The game's bridge as a frame draws it, at every length the shipped levels can ask for: planks
// evenly spaced from rim to rim, none in the ground, all between two side ropes that run
// unbroken from post to post, in a straight line across the ground.
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/WorldGather.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"
#include "game/capture/Common.h"
#include "game/level/PinPoint.h"
#include "game/scene/GameScenes.h"
#include "game/scene/GameTuning.h"
#include "game/scene/Palette.h"
#include "game/scene/WireTemplate.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace game::testing {
namespace {

using engine::Vec3;

// Every distance between two pins of one shipped level (to the centimetre), and the bridges
// of the transitions into a level and into the kingdom.
std::vector<float> Spans() {
    std::set<int> centimetres;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Stages")) {
        std::ifstream in(file.path());
        const nlohmann::json level = nlohmann::json::parse(in);
        std::vector<Vec3> pins;
        for (const auto& pin : level["Pins"])
            pins.push_back({pin["P"]["x"].get<float>(), 0, pin["P"]["z"].get<float>()});
        for (std::size_t i = 0; i < pins.size(); ++i)
            for (std::size_t j = i + 1; j < pins.size(); ++j)
                centimetres.insert(
                    static_cast<int>(std::lround(Vec3::Distance(pins[i], pins[j]) * 100)));
    }
    centimetres.insert(static_cast<int>(std::lround(scene::tuning::kLevelShift.Length() * 100)));
    centimetres.insert(static_cast<int>(std::lround(scene::tuning::kKingdomShift.Length() * 100)));
    std::vector<float> spans;
    for (int cm : centimetres)
        spans.push_back(static_cast<float>(cm) / 100.0f);
    return spans;
}

bool Colour(const engine::MeshInstance& m, const std::shared_ptr<engine::Material>& material) {
    const engine::Color c = material->GetColor();
    return std::fabs(m.color[0] - c.r) < 1e-4f && std::fabs(m.color[1] - c.g) < 1e-4f &&
           std::fabs(m.color[2] - c.b) < 1e-4f;
}
Vec3 Column(const engine::MeshInstance& m, int k) {
    return {m.model[k * 4], m.model[k * 4 + 1], m.model[k * 4 + 2]};
}

struct Along {
    Vec3 from, axis; // the bridge's straight line across the ground, rim to rim
    float length;
    float At(Vec3 p) const { return Vec3::Dot(Vec3{p.x, 0, p.z} - from, axis); }
    float Aside(Vec3 p) const {
        const Vec3 d = Vec3{p.x, 0, p.z} - from;
        return std::fabs(d.x * axis.z - d.z * axis.x);
    }
};

TEST(BridgeLookTest, PlanksLieEvenlyBetweenTheSideRopesAtEveryLengthTheLevelsHold) {
    engine::testing::GameWorld world;
    RegisterGameScenes();
    world.runtime().LoadScene("Game");
    world.Step();
    // Nobody runs over these bridges.
    world.scene().DestroyImmediate(&world.scene().FindComponent<Common>()->Owner());
    const engine::Transform& ground = world.scene().Find("Ground")->GetTransform();
    const float groundTop = ground.Position().y; // a flat disc at its object's height
    constexpr float kPinRadius = 0.6f;           // the game's pins
    const std::vector<float> spans = Spans();
    ASSERT_GT(spans.size(), 20u);
    engine::DrawList list;
    for (float span : spans) {
        SCOPED_TRACE(::testing::Message() << "pins " << span << " apart");
        // Off the axes, so no coordinate is special.
        const Vec3 a{1, 0, 2}, dir = Vec3{0.6f, 0, 0.8f};
        auto* from = world.Make<PinPoint>("From", [&](PinPoint& p) { p._radius = kPinRadius; });
        auto* to = world.Make<PinPoint>("To", [&](PinPoint& p) { p._radius = kPinRadius; });
        from->GetTransform().SetPosition(a);
        to->GetTransform().SetPosition(a + dir * span);
        BridgeConnector::Instance->ConnectPinsWithBridge(from, to, scene::tuning::kLevelBridgeTime);
        world.StepSeconds(4); // grown and settled
        const Along line{a + dir * kPinRadius, dir, span - 2 * kPinRadius};

        list.Clear();
        engine::GatherWorld(world.scene(), engine::Camera::Main(), nullptr, list);
        std::vector<const engine::MeshInstance*> planks, ropes;
        for (const auto& m : list.meshes[static_cast<int>(engine::PrimitiveShape::Cube)]) {
            if (Colour(m, scene::Palette::Plank()))
                planks.push_back(&m);
            if (Colour(m, scene::Palette::BridgeRope())) // thin boxes along their z
                ropes.push_back(&m);
        }
        const Wire* wire = BridgeConnector::Instance->CreatedWires().back().Get();
        ASSERT_NE(wire, nullptr);
        ASSERT_EQ(static_cast<int>(planks.size()), wire->Chain()->ActiveLinkCount());
        ASSERT_EQ(ropes.size(), 2 * planks.size());
        auto centre = [](const engine::MeshInstance* m) { return Column(*m, 3); };
        std::sort(planks.begin(), planks.end(),
                  [&](auto* p, auto* q) { return line.At(centre(p)) < line.At(centre(q)); });

        // Evenly spaced along the rope, first to last.
        float least = 1e9f, most = 0;
        for (std::size_t i = 1; i < planks.size(); ++i) {
            const float pitch = Vec3::Distance(centre(planks[i]), centre(planks[i - 1]));
            least = std::min(least, pitch);
            most = std::max(most, pitch);
        }
        EXPECT_LE(most, least * 1.2f) << least << " to " << most;
        // Apart: a plank's length is less than the closest spacing.
        EXPECT_GT(least, scene::kPlankSize.z);

        for (const engine::MeshInstance* plank : planks) {
            const Vec3 c = centre(plank);
            // Not in the ground, however tilted.
            const float reach =
                0.5f * (std::fabs(Column(*plank, 0).y) + std::fabs(Column(*plank, 1).y) +
                        std::fabs(Column(*plank, 2).y));
            EXPECT_GE(c.y - reach, groundTop - 1e-4f);
            // On the straight line between the rims.
            EXPECT_LT(line.Aside(c), 0.02f);
            EXPECT_GT(line.At(c), 0.0f);
            EXPECT_LT(line.At(c), line.length);
            // A side rope at each end of the plank, along it.
            const Vec3 across = Column(*plank, 0).Normalized() * (scene::kPlankSize.x * 0.5f);
            for (const Vec3 end : {c - across, c + across}) {
                const bool tied = std::any_of(ropes.begin(), ropes.end(), [&](auto* r) {
                    return Vec3::Distance(Column(*r, 3), end) < 0.05f &&
                           std::fabs(Vec3::Dot(Column(*r, 2).Normalized(),
                                               Column(*plank, 2).Normalized())) > 0.95f;
                });
                EXPECT_TRUE(tied);
            }
        }
        // Each side rope unbroken: neighbouring pieces on a side touch (they may overlap).
        struct Piece {
            Vec3 from, to;
        };
        std::vector<Piece> sides[2];
        for (const engine::MeshInstance* r : ropes) {
            const Vec3 c = Column(*r, 3), half = Column(*r, 2) * 0.5f;
            const Vec3 d = c - line.from;
            sides[d.x * line.axis.z - d.z * line.axis.x > 0 ? 1 : 0].push_back(
                {c - half, c + half});
        }
        auto distance = [](Vec3 point, const Piece& piece) {
            const Vec3 d = piece.to - piece.from;
            const float t =
                std::clamp(Vec3::Dot(point - piece.from, d) / d.SqrLength(), 0.0f, 1.0f);
            return Vec3::Distance(point, piece.from + d * t);
        };
        for (std::vector<Piece>& side : sides) {
            ASSERT_EQ(side.size(), planks.size());
            std::sort(side.begin(), side.end(), [&](const Piece& p, const Piece& q) {
                return line.At(p.from + p.to) < line.At(q.from + q.to);
            });
            for (std::size_t i = 1; i < side.size(); ++i) {
                float closest = 1e9f;
                for (int k = 0; k <= 10; ++k)
                    closest =
                        std::min(closest, distance(Vec3::Lerp(side[i - 1].from, side[i - 1].to,
                                                              static_cast<float>(k) / 10.0f),
                                                   side[i]));
                EXPECT_LT(closest, 0.02f) << "piece " << i; // within a rope's thickness
            }
        }
        // A post on each side of the planks at both rims.
        std::vector<Vec3> posts;
        for (const auto& m : list.meshes[static_cast<int>(engine::PrimitiveShape::Cube)])
            if (Colour(m, scene::Palette::BridgePost()))
                posts.push_back(Column(m, 3));
        EXPECT_EQ(posts.size(), 4u);
        const Vec3 side{line.axis.z, 0, -line.axis.x};
        for (const Vec3 rim : {line.from, line.from + line.axis * line.length})
            for (float s : {-1.0f, 1.0f}) {
                const Vec3 spot = rim + side * (s * scene::kPlankSize.x * 0.5f);
                EXPECT_TRUE(std::any_of(posts.begin(), posts.end(), [&](Vec3 p) {
                    return Vec3::Distance({p.x, 0, p.z}, spot) < 0.05f;
                }));
            }
        BridgeConnector::Instance->RemoveAllBridges();
        world.scene().Destroy(&from->Owner());
        world.scene().Destroy(&to->Owner());
        world.Step();
    }
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    engine::SceneRegistry::Clear();
}

} // namespace
} // namespace game::testing
