// Whole attacks through real frames: a bridge laid between two pins of the game's templates,
// the game's hero running over it, the fight on the far pin and its outcome.

#include "tests/game/capture/AttackWorld.h"

#include "engine/particles/ParticleEmitter.h"
#include "game/hero/CharacterMove.h"
#include "game/level/PinType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec3;
using testing::AttackLog;
using testing::AttackWorld;

constexpr float kTraceY = AttackWorld::kTraceY;
constexpr std::int64_t kMsNs = 1'000'000;
// Off the straight line of any axis, so every direction below has both x and z.
constexpr Vec3 kTarget{1.5f, 0, 3.5f};

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    if (Vec3::Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

engine::Transform* Child(const PinPoint* pin, const char* name) {
    return pin->GetTransform().Find(name);
}
Character* Guard(const PinPoint* pin) {
    engine::Transform* guard = Child(pin, "Guard");
    return guard ? guard->Owner().GetComponent<Character>() : nullptr;
}
engine::SceneObject& Castle(const PinPoint* pin) {
    return Child(pin, "CastleView")->Find("Castle")->Owner();
}
engine::Transform& Debris(const PinPoint* pin) {
    return *Child(pin, "CastleView")->Find("Debris");
}

// The hero on a neutral pin at the origin, and `type` to attack at `at`.
struct Level {
    PinPoint* from;
    PinPoint* to;
};
Level TwoPins(AttackWorld& world, PinType type, int score, int points, bool crowned = false,
              Vec3 at = kTarget) {
    Level level{world.AddPin(PinType::Neutral, {0, 0, 0}, 0),
                world.AddPin(type, at, points, crowned)};
    world.StandOn(level.from, score);
    world.DeliverPins();
    world.Step(); // the pins' first frame writes their labels
    return level;
}

std::string Name(PinType type) {
    return std::string(PinTypeName(type));
}

TEST(AttackFlowTest, EachKindMovesThePointsByItsRule) {
    const struct {
        PinType type;
        int score, points;
        bool won;
        int scoreAfter, pointsAfter;
        // The pin's label afterwards: "-" is what it showed before, and a count that ends at
        // nothing shows nothing.
        const char* label;
    } cases[] = {
        {PinType::Enemy, 10, 10, false, 0, 0, ""},     {PinType::Enemy, 11, 10, true, 1, 0, ""},
        {PinType::EnemyAdd, 5, 7, false, 0, 12, "12"}, {PinType::EnemyAdd, 8, 7, true, 15, 0, ""},
        {PinType::MultX3, 4, 0, true, 12, -1, "x3"},   {PinType::MultX3, 0, 0, true, 0, -1, "x3"},
        {PinType::MultX2, 4, 0, true, 8, -1, "x2"},    {PinType::Neutral, 4, 0, true, 4, 0, "-"},
        {PinType::Neutral, 4, 6, true, 10, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.type) + " " + std::to_string(c.score) + " against " +
                     std::to_string(c.points));
        AttackWorld world;
        const Level level = TwoPins(world, c.type, c.score, c.points);
        level.to->_text->SetText("-");

        ASSERT_TRUE(world.AttackOver(level.from, level.to));
        ASSERT_EQ(world.hub.captured.size(), 1u);
        EXPECT_EQ(world.hub.captured[0].pin, level.to);
        EXPECT_EQ(world.hub.captured[0].captured, c.won);
        EXPECT_EQ(world.hero->Score, c.scoreAfter);
        EXPECT_EQ(level.to->Points(), c.pointsAfter);
        EXPECT_EQ(level.to->OwnerType(), c.won ? PinOwnerType::HeroCurrent : PinOwnerType::Foreign);

        world.StepSeconds(0.6); // both displays have counted to their values
        EXPECT_EQ(level.to->_text->GetText(), c.label);
        EXPECT_EQ(world.HeroLabel(), c.scoreAfter > 0 ? std::to_string(c.scoreAfter) : "");
    }
}

TEST(AttackFlowTest, AWonPinChangesHandsAfterThePointsStepAndBeforeTheOutcome) {
    // The points step starts with the fight; the owner changes once it has counted, and the
    // outcome comes when the fight is over.
    const struct {
        PinType type;
        int score, points;
        int ownerMs, outcomeMs;
    } cases[] = {
        {PinType::Enemy, 11, 10, 300, 700},
        {PinType::EnemyAdd, 8, 7, 300, 700},
        {PinType::Neutral, 1, 2, 300, 400},
        {PinType::MultX2, 3, 0, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.type));
        AttackWorld world;
        const Level level = TwoPins(world, c.type, c.score, c.points);

        int framesBefore = 0; // of the fight, before the owner changed
        ASSERT_TRUE(world.AttackOver(level.from, level.to, 10, [&] {
            if (world.hub.attacked.empty() || !world.hub.captured.empty())
                return;
            const std::int64_t elapsed = world.Clock().RealTimeNs() - world.hub.attacked[0].realNs;
            const bool changed = level.to->OwnerType() == PinOwnerType::HeroCurrent;
            EXPECT_EQ(changed, elapsed >= c.ownerMs * kMsNs) << elapsed / kMsNs << " ms";
            framesBefore += changed ? 0 : 1;
        }));
        EXPECT_EQ(world.hub.attacked[0].toOwner, PinOwnerType::Foreign);
        EXPECT_GT(framesBefore, 0);
        const AttackLog::Captured& outcome = world.hub.captured[0];
        EXPECT_TRUE(outcome.captured);
        EXPECT_EQ(outcome.owner, PinOwnerType::HeroCurrent);
        const std::int64_t outcomeAt = outcome.realNs - world.hub.attacked[0].realNs;
        EXPECT_GE(outcomeAt, c.outcomeMs * kMsNs);
        // Each wait of the fight ends on the first frame past it: two waits, two frames at most.
        EXPECT_LT(outcomeAt, c.outcomeMs * kMsNs + 2 * world.runtime().FixedStepNs());
    }
}

TEST(AttackFlowTest, ALostFightThrowsTheHeroWhereItStoodAndTakesNoCrown) {
    const struct {
        PinType type;
        int score, points;
    } cases[] = {{PinType::Enemy, 10, 10}, {PinType::EnemyAdd, 5, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.type));
        AttackWorld world;
        const Level level = TwoPins(world, c.type, c.score, c.points, true);
        engine::Handle<engine::SceneObject> crown = level.to->_crownObject;

        ASSERT_TRUE(world.AttackOver(level.from, level.to));
        const AttackLog::Captured& outcome = world.hub.captured[0];
        EXPECT_FALSE(outcome.captured);
        EXPECT_EQ(outcome.savedCrowns, 0);
        EXPECT_EQ(outcome.owner, PinOwnerType::Foreign);
        // From the connection on, the departure pin is conquered but no longer the current one.
        EXPECT_EQ(world.hub.connected[0].fromOwner, PinOwnerType::Hero);
        EXPECT_EQ(level.from->OwnerType(), PinOwnerType::Hero);

        // Thrown back towards where it came from.
        EXPECT_FALSE(world.HeroPlayer()->Enabled());
        EXPECT_TRUE(AttackWorld::Thrown(*world.hero->Character()));
        const Vec3 toPin = level.to->Position() - level.from->Position();
        const engine::RigidBody* torso =
            world.hero->Owner().GetComponentInChildren<engine::RigidBody>(true);
        EXPECT_LT(Vec3::Dot(torso->Velocity(), toPin), 0.0f);

        // Nobody walks it anywhere: the hero's node stays at the attack spot.
        const Vec3 spot = world.hub.attacked[0].heroAt;
        world.StepSeconds(1.5);
        EXPECT_TRUE(Near(world.HeroAt(), spot));
        EXPECT_EQ(GameSave::Crowns(), 0);
        EXPECT_TRUE(world.hero->CrownsController()->Crowns().empty());
        ASSERT_TRUE(crown);
        EXPECT_EQ(crown->GetTransform().Parent(), &level.to->GetTransform());
        EXPECT_TRUE(crown->ActiveSelf());
        if (c.type == PinType::Enemy) {
            Character* guard = Guard(level.to);
            EXPECT_EQ(guard->Owner().GetComponent<engine::Animator>()->CurrentState(), "Punch");
            EXPECT_FALSE(AttackWorld::Thrown(*guard));
        } else {
            EXPECT_TRUE(Castle(level.to).ActiveSelf());
            EXPECT_EQ(
                Debris(level.to).Owner().GetComponent<engine::ParticleEmitter>()->TotalEmitted(),
                0u);
        }
    }
}

TEST(AttackFlowTest, AWonFightShowsOnThePin) {
    for (PinType type : {PinType::Enemy, PinType::EnemyAdd, PinType::MultX3, PinType::Neutral}) {
        SCOPED_TRACE(Name(type));
        AttackWorld world;
        const Level level = TwoPins(world, type, 20, 4);
        const Vec3 heroStart = world.HeroAt();
        std::set<std::string> played; // by the hero during the fight
        ASSERT_TRUE(world.AttackOver(level.from, level.to, 10, [&] {
            if (!world.hub.attacked.empty() && world.hub.captured.empty())
                played.insert(world.HeroPlaying());
        }));
        EXPECT_FALSE(AttackWorld::Thrown(*world.hero->Character()));

        switch (type) {
        case PinType::Enemy: {
            EXPECT_EQ(played, (std::set<std::string>{"Punch"}));
            Character* guard = Guard(level.to);
            ASSERT_TRUE(AttackWorld::Thrown(*guard));
            // Knocked away from the hero.
            const Vec3 v = guard->Owner().GetComponentInChildren<engine::RigidBody>()->Velocity();
            EXPECT_GT(Vec3::Dot(v, level.to->Position() - heroStart), 0.0f);
            break;
        }
        case PinType::EnemyAdd: {
            EXPECT_EQ(played, (std::set<std::string>{"Punch"}));
            EXPECT_FALSE(Castle(level.to).ActiveSelf());
            engine::Transform& debris = Debris(level.to);
            EXPECT_EQ(debris.Owner().GetComponent<engine::ParticleEmitter>()->TotalEmitted(), 30u);
            // The debris flies on from the hero's side.
            Vec3 away = level.to->Position() - heroStart;
            away.y = 0;
            EXPECT_TRUE(Near(debris.Forward(), away.Normalized()));
            break;
        }
        case PinType::MultX3:
            EXPECT_EQ(played, (std::set<std::string>{"Idle"})); // nothing asked of the hero
            EXPECT_FALSE(Child(level.to, "Flag")->Owner().ActiveSelf());
            break;
        default:
            EXPECT_EQ(played, (std::set<std::string>{"Happy"}));
            break;
        }
    }
}

TEST(AttackFlowTest, APinAlreadyOwnedIsWonAtOnceAndStillCountsItsCrown) {
    for (PinOwnerType owner : {PinOwnerType::Hero, PinOwnerType::HeroCurrent}) {
        SCOPED_TRACE(static_cast<int>(owner));
        AttackWorld world;
        const Level level = TwoPins(world, PinType::Enemy, 3, 10, true);
        level.to->SetOwnerType(owner);
        engine::Handle<engine::SceneObject> crown = level.to->_crownObject;

        // A scripted bridge may end on any pin.
        ASSERT_TRUE(world.AttackOver(level.from, level.to));
        const AttackLog::Captured& outcome = world.hub.captured[0];
        EXPECT_EQ(outcome.frame, world.hub.attacked[0].frame);
        EXPECT_TRUE(outcome.captured);
        EXPECT_EQ(outcome.heroScore, 3);
        EXPECT_EQ(outcome.savedCrowns, 1);
        EXPECT_EQ(level.to->Points(), 10);
        EXPECT_EQ(level.to->OwnerType(), owner);

        world.StepSeconds(1);
        EXPECT_EQ(world.hero->Score, 3);
        EXPECT_FALSE(AttackWorld::Thrown(*Guard(level.to)));
        EXPECT_EQ(crown->GetTransform().Parent(), &level.to->GetTransform());
        EXPECT_EQ(GameSave::Crowns(), 1);
        // The outcome still walks the hero onto the pin.
        const Vec3 centre = level.to->Position();
        EXPECT_TRUE(Near(world.HeroAt(), {centre.x, kTraceY, centre.z}));
    }
}

TEST(AttackFlowTest, AWonCrownedPinAddsOneSavedCrownBeforeTheOutcome) {
    for (PinType type : {PinType::Enemy, PinType::EnemyAdd, PinType::MultX2, PinType::Neutral}) {
        SCOPED_TRACE(Name(type));
        AttackWorld world;
        const Level level = TwoPins(world, type, 9, 2, true);
        engine::Handle<engine::SceneObject> crown = level.to->_crownObject;
        ASSERT_TRUE(world.AttackOver(level.from, level.to));
        EXPECT_TRUE(world.hub.captured[0].captured);
        EXPECT_EQ(world.hub.captured[0].savedCrowns, 1);
        world.StepSeconds(1);
        EXPECT_EQ(GameSave::Crowns(), 1);
        if (type != PinType::Enemy)
            continue;

        // The guard's crown has jumped onto the stack on the hero's head.
        CrownsController* stack = world.hero->CrownsController();
        ASSERT_EQ(stack->Crowns().size(), 1u);
        EXPECT_EQ(stack->Crowns()[0], crown);
        EXPECT_EQ(crown->GetTransform().Parent(), stack->_container.Get());
        // Its slot, as the head stood when it landed; the head has breathed a little since.
        EXPECT_TRUE(Near(crown->GetTransform().Position(), stack->TargetPos(0), 0.05f));
        EXPECT_EQ(level.to->_crownObject, nullptr);

        // Dropped with the stack when the level is lost, it falls and is gone a while later.
        const float height = crown->GetTransform().Position().y;
        EventsManager::OnStageStateChanged.Raise(StageState::Lose);
        world.StepSeconds(0.3);
        ASSERT_TRUE(crown);
        EXPECT_LT(crown->GetTransform().Position().y, height - 0.2f);
        world.StepSeconds(4);
        EXPECT_FALSE(crown);
    }
}

TEST(AttackFlowTest, ACrownIsCountedOnceHoweverOftenItsPinIsAttacked) {
    AttackWorld world;
    const Level level = TwoPins(world, PinType::Enemy, 20, 4, true);
    ASSERT_TRUE(world.AttackOver(level.from, level.to));
    world.StepSeconds(1);
    ASSERT_EQ(GameSave::Crowns(), 1);

    // Bridged to again, the pin is the hero's and won at once; its crown was counted already.
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(world.AttackOver(level.from, level.to));
        EXPECT_TRUE(world.hub.captured.back().captured);
        EXPECT_EQ(world.hub.captured.back().savedCrowns, 1);
    }
    world.StepSeconds(1);
    EXPECT_EQ(GameSave::Crowns(), 1);
    EXPECT_EQ(world.hero->CrownsController()->Crowns().size(), 1u);
}

// A broken scene: the hero cannot run, so it reaches no pin and takes none.
TEST(AttackFlowTest, AHeroWithoutABodyToRunAttacksNothing) {
    const struct {
        const char* name;
        std::function<engine::Component*(Hero&)> part; // what the scene lacks
    } cases[] = {
        {"no hero", [](Hero& hero) -> engine::Component* { return &hero; }},
        {"no character", [](Hero& hero) -> engine::Component* { return hero.Character(); }},
        {"no mover",
         [](Hero& hero) -> engine::Component* { return hero.Character()->CharacterMove(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackWorld world;
        const Level level = TwoPins(world, PinType::Neutral, 5, 3, true);
        world.scene().DestroyImmediate(c.part(*world.hero));

        EXPECT_FALSE(world.AttackOver(level.from, level.to, 3));
        ASSERT_EQ(world.hub.connected.size(), 1u);
        EXPECT_TRUE(world.hub.attacked.empty());
        EXPECT_EQ(level.to->OwnerType(), PinOwnerType::Foreign);
        EXPECT_EQ(level.from->OwnerType(), PinOwnerType::HeroCurrent); // never left
        EXPECT_EQ(GameSave::Crowns(), 0);
        const std::vector<std::string> errors = world.log().Of(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("no body to run"), std::string::npos) << errors[0];
    }
}

TEST(AttackFlowTest, AHeroThatLosesItsMoverOnTheRopeAttacksNothing) {
    AttackWorld world;
    const Level level = TwoPins(world, PinType::Neutral, 5, 3);
    world.connector->ConnectPinsWithBridge(level.from, level.to, AttackWorld::kBridgeTime);
    ASSERT_TRUE(world.StepUntil([&] { return world.HeroNode().Parent() != nullptr; }));
    world.scene().DestroyImmediate(world.hero->Character()->CharacterMove());

    world.StepFor(3, {});
    EXPECT_TRUE(world.hub.attacked.empty());
    EXPECT_TRUE(world.hub.captured.empty());
    EXPECT_EQ(level.to->OwnerType(), PinOwnerType::Foreign);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 1);
}

TEST(AttackFlowTest, TheRunRidesTheLinksInOrderToTheAttackSpotThenStepsOntoTheWonPin) {
    // What the hero stops short of: the guard, the castle, or nothing (it runs onto the pin).
    enum class Mark { None, Guard, Castle };
    const struct {
        const char* name;
        PinType type;
        Vec3 at;
        Mark mark;
    } cases[] = {
        {"neutral", PinType::Neutral, kTarget, Mark::None},
        {"multiplier", PinType::MultX2, kTarget, Mark::None},
        {"enemy", PinType::Enemy, kTarget, Mark::Guard},
        {"raised enemy", PinType::Enemy, kTarget + Vec3{0, 0.4f, 0}, Mark::Guard},
        {"castle", PinType::EnemyAdd, kTarget, Mark::Castle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackWorld world;
        const Level level = TwoPins(world, c.type, 20, 3, false, c.at);

        // The spot: the pin's centre, or half a unit short of the mark on the line from the
        // hero; either way on the trace plane.
        const Vec3 start = world.HeroAt();
        Vec3 spot = level.to->Position();
        if (c.mark != Mark::None) {
            const Vec3 e = c.mark == Mark::Guard ? Guard(level.to)->GetTransform().Position()
                                                 : Castle(level.to).GetTransform().Position();
            spot = e - (e - start).Normalized() * 0.5f;
        }
        spot.y = kTraceY;

        std::vector<engine::Transform*> ridden; // each link the hero hung from, once
        world.connector->ConnectPinsWithBridge(level.from, level.to, AttackWorld::kBridgeTime);
        ASSERT_TRUE(world.StepUntil([&] { return !world.hub.attacked.empty(); }, 10,
                                    [&] {
                                        engine::Transform* parent = world.HeroNode().Parent();
                                        if (parent && (ridden.empty() || ridden.back() != parent))
                                            ridden.push_back(parent);
                                    }));
        ASSERT_EQ(world.hub.connected.size(), 1u);
        EXPECT_GT(world.hub.connected[0].activeLinks.size(), 5u);
        EXPECT_EQ(ridden, world.hub.connected[0].activeLinks);
        // Off the last link the hero stands upright facing world +Z, and the last leg keeps it.
        EXPECT_EQ(world.HeroNode().Parent(), nullptr);
        EXPECT_TRUE(Near(world.hub.attacked[0].heroAt, spot));
        EXPECT_TRUE(Near(world.hub.attacked[0].heroFacing, {0, 0, 1}));

        // After the outcome, a walk at 2 units a second onto the pin's centre.
        ASSERT_TRUE(world.StepUntil([&] { return !world.hub.captured.empty(); }));
        ASSERT_TRUE(world.hub.captured[0].captured);
        float fastest = 0;
        Vec3 last = world.HeroAt();
        world.StepFor(1, [&] {
            fastest = std::max(fastest, Vec3::Distance(world.HeroAt(), last));
            last = world.HeroAt();
        });
        const Vec3 centre = level.to->Position();
        EXPECT_TRUE(Near(world.HeroAt(), {centre.x, kTraceY, centre.z}));
        const float walk = Vec3::Distance(spot, {centre.x, kTraceY, centre.z});
        if (walk > 0.1f)
            EXPECT_NEAR(fastest / world.runtime().GetClock().DeltaTime(), 2.0f, 1e-3f);
        else
            EXPECT_LT(fastest, 1e-5f);
        EXPECT_EQ(world.HeroPlaying(), "Idle");
    }
}

TEST(AttackFlowTest, TakingTheLastPinEndsTheStepOntoItWithTheDance) {
    // The stage judges the outcome before the hero steps onto the pin, so the step already ends
    // in a won stage.
    const struct {
        const char* name;
        PinType type;
        bool pinLeft;
        const char* ending;
        Vec3 facing;
    } cases[] = {
        {"last enemy", PinType::Enemy, false, "HipHopDance", {0, 0, -1}},
        {"last neutral", PinType::Neutral, false, "HipHopDance", {0, 0, -1}},
        {"enemy with a pin left", PinType::Enemy, true, "Idle", {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttackWorld world(true);
        const Level level = TwoPins(world, c.type, 20, 4);
        if (c.pinLeft)
            world.AddPin(PinType::Neutral, {-3, 0, 4}, 1);
        world.stage->SetState(StageState::Game);

        ASSERT_TRUE(world.AttackOver(level.from, level.to));
        EXPECT_EQ(world.stage->State(), c.pinLeft ? StageState::Game : StageState::Win);
        world.StepSeconds(1);
        EXPECT_EQ(world.HeroPlaying(), c.ending);
        EXPECT_TRUE(Near(world.HeroNode().Forward(), c.facing));
        const Vec3 centre = level.to->Position();
        EXPECT_TRUE(Near(world.HeroAt(), {centre.x, kTraceY, centre.z}));
        const std::vector<std::string> said = world.log().Of(engine::LogType::Log);
        EXPECT_EQ(std::count(said.begin(), said.end(), "Win"), c.pinLeft ? 0 : 1);
    }
}

// Bridges removed while the hero rides a plank (a restart mid-run): the hero steps off where it
// is instead of going with the plank, and the abandoned run attacks nothing.
TEST(AttackFlowTest, RemovingTheBridgesMidRunLeavesTheHeroStanding) {
    AttackWorld world;
    const Level level = TwoPins(world, PinType::Enemy, 20, 3);
    world.connector->ConnectPinsWithBridge(level.from, level.to, AttackWorld::kBridgeTime);
    ASSERT_TRUE(world.StepUntil([&] { return world.HeroNode().Parent() != nullptr; }));
    const Vec3 where = world.HeroAt();

    world.connector->RemoveAllBridges();
    world.StepFor(3, {});

    ASSERT_TRUE(world.controller->Hero());
    EXPECT_EQ(world.HeroNode().Parent(), nullptr);
    EXPECT_TRUE(Near(world.HeroAt(), where));
    EXPECT_EQ(world.HeroPlaying(), "Idle");
    EXPECT_TRUE(world.hub.attacked.empty());
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

} // namespace
} // namespace game
