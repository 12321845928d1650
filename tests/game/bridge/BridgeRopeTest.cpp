// The game's bridge as the player sees it, at the display rates a window gives: the planks come
// to rest soon after the bridge is made, and no corner of a plank dips into the ground.
#include "engine/core/Scene.h"
#include "engine/rope/Rope.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"
#include "game/capture/Common.h"
#include "game/scene/GameScenes.h"
#include "game/scene/GameTuning.h"
#include "game/scene/WireTemplate.h"
#include "tests/game/bridge/BridgeWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vec3;

struct Rate {
    int hz;
    std::int64_t ns() const { return engine::Clock::kNsPerSecond / hz; }
    double seconds() const { return static_cast<double>(ns()) * 1e-9; }
};
constexpr Rate kRates[] = {{60}, {144}};

std::vector<Vec3> LinkPositions(const engine::RopeChain& chain) {
    std::vector<Vec3> out;
    for (int i = 0; i < chain.ActiveLinkCount(); ++i)
        out.push_back(chain.Links()[static_cast<std::size_t>(i)]->GetTransform().Position());
    return out;
}

// Frames of the planks from the moment a bridge is made until long after; how long they take to
// stay within 2 cm of where they end up.
struct Recording {
    std::vector<std::vector<Vec3>> frames;
    double frameSeconds = 0;

    double SettleSeconds() const {
        const std::vector<Vec3>& rest = frames.back();
        std::size_t lastMoving = 0;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            if (frames[k].size() != rest.size()) {
                lastMoving = k + 1;
                continue;
            }
            for (std::size_t i = 0; i < rest.size(); ++i)
                if (Vec3::Distance(frames[k][i], rest[i]) > 0.02f)
                    lastMoving = k + 1;
        }
        return static_cast<double>(lastMoving) * frameSeconds;
    }
};

class BridgeRopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        hero = world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
        world.DeliverPins();
        world.SetStage(StageState::Game);
    }

    void Frame(Rate rate) { world.runtime().Frame(rate.ns()); }

    Recording RecordFor(const engine::RopeChain& chain, Rate rate, double seconds) {
        Recording r;
        r.frameSeconds = rate.seconds();
        for (double t = 0; t < seconds; t += rate.seconds()) {
            Frame(rate);
            r.frames.push_back(LinkPositions(chain));
        }
        return r;
    }

    BridgeWorld world;
    PinPoint* hero = nullptr;
};

// A bridge laid by script grows over the transition's time; one dragged by the finger follows
// it and snaps onto the target's rim. Each comes to rest within about a second of the
// connection at either rate (the rope simulates the same seconds at both); one flung a metre
// sideways on the way swings a little longer.
TEST_F(BridgeRopeTest, ABridgeComesToRestWithinAboutASecondAtEveryRate) {
    struct Case {
        const char* name;
        float span; // between the pins' centres, along +z
        bool drag;
        float swing; // the finger's widest reach sideways, for a drag
        double restsWithin;
    };
    const Case cases[] = {
        {"short, laid by script", 3.0f, false, 0, 1.0},
        {"long, laid by script", 8.5f, false, 0, 1.0},
        {"dragged straight", 5.0f, true, 0, 1.0},
        {"dragged with a wide swing", 5.0f, true, 1.2f, 2.0},
    };
    for (const Rate rate : kRates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate.hz) + " Hz");
            PinPoint* target = world.AddPin({0, 0, c.span});
            world.DeliverPins();
            world.connections.clear();
            if (c.drag) {
                // Half a second out, released off the pin's centre.
                world.Press({0, 0, 0});
                Frame(rate);
                const int frames = rate.hz / 2;
                for (int f = 1; f <= frames; ++f) {
                    const float u = static_cast<float>(f) / static_cast<float>(frames);
                    world.Move({c.swing * std::sin(u * 3.1f), 0, (c.span + 0.6f) * u});
                    Frame(rate);
                }
                world.Release({0.4f, 0, c.span + 0.6f});
                Frame(rate);
            } else {
                world.connector->ConnectPinsWithBridge(hero, target,
                                                       scene::tuning::kLevelBridgeTime);
                for (int f = 0; f < rate.hz * 2 && world.connections.empty(); ++f)
                    Frame(rate);
            }
            ASSERT_EQ(world.connections.size(), 1u);
            const engine::RopeChain& chain = *world.connections[0].chain;
            const Recording r = RecordFor(chain, rate, 6.0);
            EXPECT_LE(r.SettleSeconds(), c.restsWithin);
            // Still a rope bridge: it sags well below its ends.
            const float ends = chain.Owner().GetComponent<Wire>()->_point1->Position().y;
            float lowest = std::numeric_limits<float>::infinity();
            for (const Vec3& p : r.frames.back())
                lowest = std::min(lowest, p.y);
            EXPECT_LT(lowest, ends - 0.15f);
            world.connector->RemoveAllBridges();
            Frame(rate);
        }
    }
}

// The game scene itself: its ground, its bridge template. Long bridges sag down to the floor
// just above the ground and lie on it; no corner of a plank, however tilted, dips into the
// ground.
TEST(BridgeGroundTest, NoPlankCornerGoesBelowTheGroundAtEveryRate) {
    for (const Rate rate : kRates) {
        SCOPED_TRACE(std::to_string(rate.hz) + " Hz");
        engine::testing::GameWorld world;
        RegisterGameScenes();
        world.runtime().LoadScene("Game");
        world.Step();
        // Nobody runs over these bridges.
        world.scene().DestroyImmediate(&world.scene().FindComponent<Common>()->Owner());
        const engine::Transform& ground = world.scene().Find("Ground")->GetTransform();
        const float groundTop = ground.Position().y; // a flat disc at its object's height

        float deepestRope = std::numeric_limits<float>::infinity();
        float lowestCorner = std::numeric_limits<float>::infinity();
        for (float span : {3.0f, 5.0f, 9.0f}) {
            auto* from = world.Make<PinPoint>("From", [](PinPoint& p) { p._radius = 0.5f; });
            auto* to = world.Make<PinPoint>("To", [](PinPoint& p) { p._radius = 0.5f; });
            from->GetTransform().SetPosition({-span * 0.5f, 0, 2});
            to->GetTransform().SetPosition({span * 0.5f, 0, 2 + span * 0.3f});
            BridgeConnector::Instance->ConnectPinsWithBridge(from, to, 0.8f);
            Wire* wire = BridgeConnector::Instance->CreatedWires().back().Get();
            ASSERT_NE(wire, nullptr);
            const engine::RopeChain& chain = *wire->Chain();
            // The growth, the swing after it and the rest.
            const auto frames = static_cast<int>(4.0 * rate.hz);
            for (int f = 0; f < frames; ++f) {
                world.runtime().Frame(rate.ns());
                for (int i = 0; i <= wire->_rope->ActiveSegments(); ++i)
                    deepestRope = std::min(deepestRope, wire->_rope->ShownParticle(i).y);
                for (int i = 0; i < chain.ActiveLinkCount(); ++i) {
                    const engine::SceneObject* link =
                        chain.Links()[static_cast<std::size_t>(i)].Get();
                    const engine::Transform& board = *link->GetTransform().Child(0)->Child(0);
                    for (int corner = 0; corner < 8; ++corner) {
                        const Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                         corner & 4 ? 0.5f : -0.5f};
                        lowestCorner = std::min(lowestCorner, board.TransformPoint(local).y);
                    }
                }
            }
            BridgeConnector::Instance->RemoveAllBridges();
            world.Step();
        }
        // The rope reached the floor and stayed on it.
        EXPECT_GE(deepestRope, groundTop + scene::kBridgeFloorHeight - 1e-4f);
        EXPECT_LT(deepestRope, groundTop + scene::kBridgeFloorHeight + 0.01f);
        EXPECT_GE(lowestCorner, groundTop);
        EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
        engine::SceneRegistry::Clear();
    }
}

} // namespace
} // namespace game::testing
