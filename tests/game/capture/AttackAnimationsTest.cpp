/*
 * Checks the four attack animations a hero can meet at a pin: neutral, multiplier, enemy and
 * castle. Each test asks for the spot where the hero should stand, calls Animate with the outcome
 * and a points callback, then advances the clock in milliseconds. The callback is run before
 * Animate returns, with the length of the points step. The task completes at the end of the
 * animation; in the two fights the blow lands at _animTime and the task runs 200 ms longer. Checks
 * 10 ms before and right at each moment pin the timing from both sides.
 */
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/capture/AttackAnimationMult.h"
#include "game/capture/AttackAnimationNeutral.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/EnemyCastle.h"

#include "engine/particles/ParticleEmitter.h"
#include "game/level/PinPoint.h"
#include "tests/game/capture/CaptureWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Everything the points step was asked, and a way to see when.
struct ScoreCount {
    std::vector<float> durations;
    // The callback holds a pointer to this object, so the tests declare the count before the task
    // and it outlives the animation.
    std::function<void(float)> Callback() {
        return [this](float d) { durations.push_back(d); };
    }
};

// The hero high above the ground (so nothing it is thrown with is lost to friction), on the
// line towards a pin two units along x, one up and two along z: d = (2, 1, 2) / 3.
class AttackTest : public ::testing::Test {
protected:
    static constexpr Vec3 kHeroAt{0, 5, 0};
    static constexpr Vec3 kPinAt{2, 6, 2};
    static constexpr float kKick = 3.0f;

    testing::CaptureWorld world;
    testing::HeroFigure hero;

    void SetUp() override {
        hero = world.MakeHero(kHeroAt);
        world.Step(); // first-active hooks: the figure binds its mover
    }

    // The way from hero to pin is 3 long, so this has length 1 and half a unit short of the pin is
    // simply D() * 0.5.
    static Vec3 D() { return Vec3{2, 1, 2} / 3.0f; }
};

TEST_F(AttackTest, NeutralCheersAndCountsAtOnce) {
    auto* anim = world.Make<AttackAnimationNeutral>(
        "Neutral", [](AttackAnimationNeutral& a) { a._animTime = 0.5f; });
    anim->GetTransform().SetPosition(kPinAt);
    ExpectNear(anim->GetAnimationPosition(hero.hero), kPinAt);

    ScoreCount count;
    engine::Task<> task = anim->Animate(hero.hero, false, count.Callback());
    // The 0.3 is a length of its own and does not follow _animTime, which is 0.5 here. The hero
    // cheers although the outcome passed in is false.
    EXPECT_EQ(count.durations, (std::vector<float>{0.3f}));
    EXPECT_EQ(hero.Playing(), "Happy");
    world.Advance(490);
    EXPECT_FALSE(task.IsCompleted());
    world.Advance(10);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(count.durations.size(), 1u);
    EXPECT_FALSE(hero.Thrown());
}

TEST_F(AttackTest, MultCountsOverTheWholeAnimationAndTakesTheFlagDown) {
    SceneObject* flag = world.scene().CreateObject("Flag");
    auto* anim = world.Make<AttackAnimationMult>("Mult", [&](AttackAnimationMult& a) {
        a._animTime = 0.7f;
        a._flag = flag;
    });
    anim->GetTransform().SetPosition(kPinAt);
    ExpectNear(anim->GetAnimationPosition(hero.hero), kPinAt);

    ScoreCount count;
    engine::Task<> task = anim->Animate(hero.hero, true, count.Callback());
    // Unlike the other animations, this one hands its own _animTime to the points step, so the
    // count lasts as long as the animation does.
    EXPECT_EQ(count.durations, (std::vector<float>{0.7f}));
    world.Advance(690);
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_FALSE(task.IsCompleted());
    world.Advance(10);
    // The flag goes down at the same moment as the task completes, not when the count starts.
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(hero.Playing(), ""); // no animation asked of the hero
}

TEST_F(AttackTest, AnAnimationTimeBeyondTheWaitRangeWaitsTheLongestRatherThanNotAtAll) {
    // An int of milliseconds ends near 2.1 * 10^9, so the time has to be limited before it is
    // converted. A wait that came out negative or zero would end at once, which the check after
    // one second would catch.
    constexpr float kHuge = 1.0e7f; // 10^10 ms: more than an int holds
    struct Case {
        const char* what;
        std::function<IAttackAnimation*()> make;
    };
    const Case cases[] = {
        {"neutral",
         [&] {
             return world.Make<AttackAnimationNeutral>(
                 "Neutral", [](AttackAnimationNeutral& a) { a._animTime = kHuge; });
         }},
        {"mult",
         [&] {
             return world.Make<AttackAnimationMult>(
                 "Mult", [](AttackAnimationMult& a) { a._animTime = kHuge; });
         }},
        {"enemy",
         [&] {
             return world.Make<AttackAnimationEnemy>(
                 "Enemy", [](AttackAnimationEnemy& a) { a._animTime = kHuge; });
         }},
        {"castle",
         [&] {
             return world.Make<AttackAnimationCastle>(
                 "Castle", [](AttackAnimationCastle& a) { a._animTime = kHuge; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty callback is allowed, and so are an enemy and a castle animation with none of
        // their objects set.
        engine::Task<> task = c.make()->Animate(hero.hero, true, {});
        world.Advance(1000);
        EXPECT_FALSE(task.IsCompleted());
    }
}

// Build may run several times in one test, while the hero from SetUp stays the same. A test that
// builds again must first clear away the old pin and enemy and free the hero's crowns.
class EnemyAttackTest : public AttackTest {
protected:
    PinPoint* pin = nullptr;
    AttackAnimationEnemy* anim = nullptr;
    testing::Figure enemy;
    // A handle turns false once its object is destroyed, so the tests can ask whether the crown
    // still exists.
    engine::Handle<SceneObject> crown;

    void Build(Vec3 enemyAt, bool crowned) {
        enemy = world.MakeFigure("Enemy", enemyAt);
        pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) {
            p._ifHasCrown = crowned;
            // The crown is made for pins without one too, so that _ifHasCrown alone decides
            // whether it is taken. Its parent shows whether it is still on the pin.
            crown = world.scene().CreateObject("Crown", &p.GetTransform());
            p._crownObject = crown.Get();
            // The animation sits on the pin's own object, which is how the pin can hand it out
            // through AttackAnimation().
            anim = p.Owner().AddComponent<AttackAnimationEnemy>();
            anim->_pin = &p;
            anim->_enemy = enemy.character;
            anim->_kickForce = kKick;
            anim->_animTime = 0.4f;
        });
        pin->GetTransform().SetPosition(enemyAt);
        // The new enemy needs a step before it can be thrown, just as the hero does in SetUp.
        world.Step();
    }
};

TEST_F(EnemyAttackTest, SpotIsHalfAUnitShortOnTheLineFromTheHero) {
    Build(kPinAt, false);
    // Half a unit back along D() from (2, 6, 2) is about (1.67, 5.83, 1.67), so the height changes
    // as well.
    ExpectNear(anim->GetAnimationPosition(hero.hero), kPinAt - D() * 0.5f);
    EXPECT_EQ(pin->AttackAnimation(), anim);
}

TEST_F(EnemyAttackTest, WonFightKnocksTheEnemyAwayAndTakesTheCrown) {
    for (bool crowned : {true, false}) {
        SCOPED_TRACE(crowned);
        Build(kPinAt, crowned);
        ScoreCount count;
        engine::Task<> task = anim->Animate(hero.hero, true, count.Callback());

        EXPECT_EQ(count.durations, (std::vector<float>{0.3f}));
        EXPECT_EQ(hero.Playing(), "Punch");
        EXPECT_EQ(enemy.Playing(), "");
        // The guard turns to the hero, about the vertical only.
        const Vec3 facing = enemy.root->GetTransform().Forward();
        // The way from enemy to hero is (-2, -1, -2). Dropping the height leaves (-1, 0, -1), so
        // the figure stays upright.
        ExpectNear(facing, Vec3{-1, 0, -1}.Normalized());

        world.Advance(390);
        EXPECT_FALSE(enemy.Thrown());
        EXPECT_TRUE(crown);
        EXPECT_NE(crown->GetTransform().Parent(), nullptr);
        world.Advance(10);
        ASSERT_TRUE(enemy.Thrown());
        // The sideways parts come from D(), but the upward part is a fixed 1.6 in place of the
        // slope towards the pin: (2/3, 1.6, 2/3) * 3 = (2, 4.8, 2).
        ExpectNear(enemy.centre->Velocity(), Vec3{D().x, 1.6f, D().z} * kKick);
        EXPECT_FALSE(hero.Thrown());
        if (crowned) {
            ASSERT_EQ(hero.crowns->Crowns().size(), 1u);
            EXPECT_EQ(hero.crowns->Crowns()[0], crown);
            // The pin lets go of the crown when the hero gets it, so the two do not both hold it.
            EXPECT_EQ(pin->_crownObject.Get(), nullptr);
        } else {
            EXPECT_TRUE(hero.crowns->Crowns().empty());
            EXPECT_EQ(crown->GetTransform().Parent(), &pin->GetTransform());
        }

        world.Advance(190);
        EXPECT_FALSE(task.IsCompleted());
        world.Advance(10);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(count.durations.size(), 1u);

        // The crown is taken off the hero first, or the second pass, which expects no crown, would
        // find this one.
        hero.crowns->Free();
        world.scene().DestroyImmediate(&pin->Owner());
        world.scene().DestroyImmediate(enemy.root);
    }
}

TEST_F(EnemyAttackTest, LostFightLetsTheEnemyPunchAndThrowsTheHeroBack) {
    Build(kPinAt, true);
    ScoreCount count;
    engine::Task<> task = anim->Animate(hero.hero, false, count.Callback());

    EXPECT_EQ(count.durations, (std::vector<float>{0.3f}));
    EXPECT_EQ(enemy.Playing(), "Punch");
    EXPECT_EQ(hero.Playing(), "");
    world.Advance(390);
    EXPECT_FALSE(hero.Thrown());
    world.Advance(10);
    ASSERT_TRUE(hero.Thrown());
    // The sideways parts are turned round and the lift is 0.6, so the hero flies lower than a
    // beaten enemy: (-2/3, 0.6, -2/3) * 3 = (-2, 1.8, -2).
    ExpectNear(hero.centre->Velocity(), Vec3{-D().x, 0.6f, -D().z} * kKick);
    EXPECT_FALSE(enemy.Thrown());
    EXPECT_TRUE(hero.crowns->Crowns().empty());
    EXPECT_EQ(crown->GetTransform().Parent(), &pin->GetTransform());
    world.Advance(190);
    EXPECT_FALSE(task.IsCompleted());
    world.Advance(10);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(EnemyAttackTest, EnemyOnTheHeroItselfIsKnockedStraightUp) {
    Build(kHeroAt, false);
    ExpectNear(anim->GetAnimationPosition(hero.hero), kHeroAt);
    engine::Task<> task = anim->Animate(hero.hero, true, {}); // no points step to start
    world.Advance(400);
    // With both at one spot there is no direction to use, so the sideways parts are zero and the
    // fixed lift remains: 1.6 * 3 = 4.8.
    ExpectNear(enemy.centre->Velocity(), Vec3{0, 1.6f * kKick, 0});
    world.Advance(200);
    EXPECT_TRUE(task.IsCompleted());
}

// A figure that is missing is not thrown; the won crown still goes to the hero, and the fight
// keeps its length, so the points step still hands the pin over before the outcome.
TEST_F(EnemyAttackTest, FigureMissingOrGoneSkipsItsThrowButNotTheCrownOrTheLength) {
    struct Case {
        const char* what;
        bool won;
        bool heroGoes;     // else the enemy goes
        bool withoutGuard; // the pin was made with no enemy at all
    };
    // The hero goes last: it is the same hero for every case.
    const Case cases[] = {{"no guard on the pin", true, false, true},
                          {"the guard goes", true, false, false},
                          {"the hero goes", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(kPinAt, true);
        // The enemy survives two of the three cases. The handle tells the clean-up below whether
        // it is still there to destroy.
        const engine::Handle<SceneObject> guard(enemy.root);
        if (c.withoutGuard)
            anim->_enemy = nullptr;
        anim->_animTime = 0.1f; // the shortest a fight may be
        engine::Task<> task = anim->Animate(hero.hero, c.won, {});
        // The figure goes at 50 ms, after the punch has begun and before the blow at 100 ms, so
        // the animation must look again at what it holds after its wait.
        world.Advance(50);
        if (!c.withoutGuard)
            world.scene().DestroyImmediate(c.heroGoes ? hero.root : enemy.root);
        // 50 + 240 = 290 ms. The whole fight takes 100 + 200 = 300 ms, exactly the 0.3 seconds of
        // the points step, so any cut for a missing figure would end it too soon.
        world.Advance(240);
        EXPECT_FALSE(task.IsCompleted()) << "shorter than the points step";
        world.Advance(10);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
        if (c.won) {
            ASSERT_EQ(hero.crowns->Crowns().size(), 1u);
            EXPECT_EQ(hero.crowns->Crowns()[0], crown);
            hero.crowns->Free();
        } else {
            EXPECT_EQ(crown->GetTransform().Parent(), &pin->GetTransform()); // no crown moved
        }
        world.scene().DestroyImmediate(&pin->Owner());
        if (guard)
            world.scene().DestroyImmediate(guard.Get());
    }
}

// The castle is reached through the view controller, which also owns the burst of debris. The
// animation's own object is left where it was made, so a stop near kPinAt can come from the
// castle's position alone.
class CastleAttackTest : public AttackTest {
protected:
    AttackAnimationCastle* anim = nullptr;
    CastleViewController* view = nullptr;
    EnemyCastle* castle = nullptr;
    engine::ParticleEmitter* debris = nullptr;

    void SetUp() override {
        // The base makes the hero and steps the world, so it has to run before the tests use
        // either.
        AttackTest::SetUp();
        castle = world.Make<EnemyCastle>("Castle");
        castle->GetTransform().SetPosition(kPinAt);
        // A straight, weightless spray, so each piece shows the direction it was thrown in.
        debris = world.Make<engine::ParticleEmitter>("Debris", [](engine::ParticleEmitter& p) {
            p.spreadDegrees = 0;
            p.gravity = 0;
        });
        view = world.Make<CastleViewController>("View", [&](CastleViewController& v) {
            v._castle = castle;
            v._particles = debris;
            v._particlesObject = &debris->GetTransform();
        });
        anim = world.Make<AttackAnimationCastle>("Pin", [&](AttackAnimationCastle& a) {
            a._castleController = view;
            a._kickForce = kKick;
            a._animTime = 0.3f;
        });
    }
};

TEST_F(CastleAttackTest, WonAssaultBlowsTheCastleUpAwayFromTheHero) {
    ExpectNear(anim->GetAnimationPosition(hero.hero), kPinAt - D() * 0.5f);
    ScoreCount count;
    engine::Task<> task = anim->Animate(hero.hero, true, count.Callback());
    EXPECT_EQ(count.durations, (std::vector<float>{0.3f}));
    EXPECT_EQ(hero.Playing(), "Punch");

    world.Advance(290);
    EXPECT_TRUE(castle->Owner().ActiveSelf());
    EXPECT_EQ(debris->TotalEmitted(), 0u);
    world.Advance(10);
    // The castle is switched off, not destroyed, so its pointer stays good for the checks. The
    // burst of 30 pieces comes at the same moment.
    EXPECT_FALSE(castle->Owner().ActiveSelf());
    EXPECT_EQ(debris->TotalEmitted(), 30u);
    // The height is dropped before normalizing, so the debris flies level, along about (0.71, 0,
    // 0.71), although the castle stands higher than the hero.
    const Vec3 away = Vec3{D().x, 0, D().z}.Normalized();
    ExpectNear(debris->GetTransform().Forward(), away);
    ASSERT_GT(debris->ParticleCount(), 0u);
    ExpectNear(debris->At(0).velocity.Normalized(), away);
    EXPECT_FALSE(hero.Thrown());

    world.Advance(190);
    EXPECT_FALSE(task.IsCompleted());
    world.Advance(10);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(CastleAttackTest, LostAssaultThrowsTheHeroWithoutAPunch) {
    engine::Task<> task = anim->Animate(hero.hero, false, {});
    EXPECT_EQ(hero.Playing(), "");
    world.Advance(300);
    ASSERT_TRUE(hero.Thrown());
    // The same throw as in a lost fight with an enemy, (-2, 1.8, -2), at 300 ms here. The castle
    // stays up and sends out no debris.
    ExpectNear(hero.centre->Velocity(), Vec3{-D().x, 0.6f, -D().z} * kKick);
    EXPECT_TRUE(castle->Owner().ActiveSelf());
    EXPECT_EQ(debris->TotalEmitted(), 0u);
    world.Advance(200);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(CastleAttackTest, AssaultWithoutACastleKeepsItsLength) {
    anim->_castleController = nullptr;
    anim->_animTime = 0.1f;
    // With no controller to lead to the castle, the animation falls back on its own position.
    ExpectNear(anim->GetAnimationPosition(hero.hero), anim->GetTransform().Position());
    engine::Task<> task = anim->Animate(hero.hero, true, {});
    world.Advance(290);
    EXPECT_FALSE(task.IsCompleted()) << "shorter than the points step";
    world.Advance(10);
    EXPECT_TRUE(task.IsCompleted());
    // Even a won assault leaves the castle standing here, since the animation has no other way to
    // reach it. The length is still 100 + 200 = 300 ms.
    EXPECT_TRUE(castle->Owner().ActiveSelf());
    EXPECT_FALSE(hero.Thrown());
}

TEST_F(CastleAttackTest, KillWithoutDirectionLeavesTheEmitterAsItWas) {
    const engine::Quat turned = engine::Quat::Euler(0, 40, 0);
    debris->GetTransform().SetRotation(turned);
    // A zero vector gives no direction to turn to, so the emitter keeps its 40 degrees. The castle
    // still goes and all 30 pieces are still sent out.
    view->Kill(Vec3::Zero());
    EXPECT_FALSE(castle->Owner().ActiveSelf());
    EXPECT_EQ(debris->TotalEmitted(), 30u);
    EXPECT_LT(engine::Quat::Angle(debris->GetTransform().Rotation(), turned), 1e-3f);
}

} // namespace
} // namespace game
