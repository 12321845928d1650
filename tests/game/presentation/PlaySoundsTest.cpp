#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/CrownsController.h"
#include "game/capture/EnemyCastle.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/presentation/FallenFade.h"
#include "game/presentation/SoundCue.h"
#include "game/sound/SoundManager.h"
#include "tests/game/presentation/MomentWorld.h"
#include "tests/game/presentation/SoundRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::MomentWorld;
using testing::SoundRecorder;
using Frames = std::vector<std::uint64_t>;

// Every kind of pin, each one the hero can take: 5, +4, x2, a crowned guard of 10, a castle of 6.
constexpr const char* kEveryKindLevel = R"({ "Pins": [
    { "P": { "x": 0, "y": 0, "z": 0 }, "Type": 0, "Score": 5 },
    { "P": { "x": 0, "y": 0, "z": 4 }, "Type": 0, "Score": 4 },
    { "P": { "x": 4, "y": 0, "z": 4 }, "Type": 2, "Score": 0 },
    { "P": { "x": 4, "y": 0, "z": 8 }, "Type": 1, "Score": 10, "IfHasCrown": true },
    { "P": { "x": 0, "y": 0, "z": 8 }, "Type": 4, "Score": 6 } ],
  "FirstPinIndex": 0, "CameraShift": { "x": 0, "y": 6.5, "z": -1.5 } })";

// A first level lost at a castle: the hero takes 6 and the castle holds 30.
constexpr const char* kCastleLosingLevel = R"({ "Pins": [
    { "P": { "x": 0, "y": 0, "z": 0 }, "Type": 0, "Score": 6 },
    { "P": { "x": 0, "y": 0, "z": 4 }, "Type": 4, "Score": 30 } ],
  "FirstPinIndex": 0, "CameraShift": { "x": 0, "y": 6.5, "z": -1.5 } })";

// The frames of the game's own moments, as the rules announce them.
class Moments {
public:
    struct Attack {
        std::uint64_t frame;
        PinPoint* pin;
        PinType type;
        bool owned; // the hero held it already: nothing is fought
    };

    explicit Moments(engine::Runtime& runtime) : runtime_(runtime) {
        EventsManager::OnPointsConnected.Subscribe(this, &Moments::Connected);
        EventsManager::OnAttackPoint.Subscribe(this, &Moments::Attacked);
        EventsManager::OnPointCaptured.Subscribe(this, &Moments::Captured);
        EventsManager::OnScoreAdded.Subscribe(this, &Moments::ScoreAdded);
        AttackAnimationEnemy::OnBlow.Subscribe(this, &Moments::Blow);
        CrownsController::OnCrownAdded.Subscribe(this, &Moments::CrownAdded);
        BridgeConnector::OnBridgeDropped.Subscribe(this, &Moments::Dropped);
    }
    ~Moments() {
        EventsManager::OnPointsConnected.Unsubscribe(this, &Moments::Connected);
        EventsManager::OnAttackPoint.Unsubscribe(this, &Moments::Attacked);
        EventsManager::OnPointCaptured.Unsubscribe(this, &Moments::Captured);
        EventsManager::OnScoreAdded.Unsubscribe(this, &Moments::ScoreAdded);
        AttackAnimationEnemy::OnBlow.Unsubscribe(this, &Moments::Blow);
        CrownsController::OnCrownAdded.Unsubscribe(this, &Moments::CrownAdded);
        BridgeConnector::OnBridgeDropped.Unsubscribe(this, &Moments::Dropped);
    }

    Frames connected, captured, lost, scoreAdded, heroWonBlows, heroLostBlows, crownsAdded, dropped;
    std::vector<Attack> attacks;

private:
    std::uint64_t Now() const { return runtime_.GetClock().FrameCount(); }
    void Connected(PinPoint*, PinPoint*, engine::RopeChain*) { connected.push_back(Now()); }
    void Attacked(PinPoint*, PinPoint* pin) {
        attacks.push_back({Now(), pin, pin->Type(), pin->IfConquered()});
    }
    void Captured(PinPoint*, bool won) { (won ? captured : lost).push_back(Now()); }
    void ScoreAdded(int) { scoreAdded.push_back(Now()); }
    void Blow(PinPoint*, bool heroWon) {
        (heroWon ? heroWonBlows : heroLostBlows).push_back(Now());
    }
    void CrownAdded(CrownsController&, int) { crownsAdded.push_back(Now()); }
    void Dropped(Wire&) { dropped.push_back(Now()); }

    engine::Runtime& runtime_;
};

std::uint64_t FrameOf(MomentWorld& world) {
    return world.runtime().GetClock().FrameCount();
}

// The clip started in every one of `frames`.
void ExpectIn(const SoundRecorder& sounds, const std::string& clip, const Frames& frames) {
    EXPECT_FALSE(frames.empty()) << "no moment for " << clip;
    for (std::uint64_t frame : frames)
        EXPECT_TRUE(sounds.StartedIn(clip, frame)) << clip << " not heard in frame " << frame;
}

// How many times the clip started in the frames from `first` up to `last`.
int CountBetween(const SoundRecorder& sounds, const std::string& clip, std::uint64_t first,
                 std::uint64_t last) {
    int count = 0;
    for (std::uint64_t frame : sounds.FramesOf(clip))
        count += frame >= first && frame <= last ? 1 : 0;
    return count;
}

// The built-in player wins a level with every kind of pin: each sound starts in the frame of
// its moment (its clip was loaded with the game), and none twice in one frame.
TEST(PlaySoundsTest, EveryMomentOfAWonLevelSoundsInItsOwnFrame) {
    MomentWorld world;
    SoundRecorder sounds;
    world.AddLevel("Tutorial1", kEveryKindLevel);
    world.Start();
    Moments moments(world.runtime());
    const EnemyCastle* castle = nullptr;
    bool castleStood = false;
    std::uint64_t castleFell = 0;
    ASSERT_TRUE(world.PlayUntil({.runs = 1}, [&] {
        if (!castle)
            for (const Moments::Attack& attack : moments.attacks)
                if (auto* siege =
                        dynamic_cast<AttackAnimationCastle*>(attack.pin->AttackAnimation()))
                    castle = siege->_castleController->Castle();
        if (castle && castleStood && !castle->Owner().ActiveSelf() && !castleFell)
            castleFell = FrameOf(world); // it fell in the frame just stepped
        castleStood = castle && castle->Owner().ActiveSelf();
        const Stage* stage = Stage::Instance.Get();
        return stage && stage->State() == StageState::Win;
    }));
    world.StepSeconds(0.5);
    SCOPED_TRACE(::testing::Message() << sounds.Starts().size() << " sounds started");
    EXPECT_EQ(sounds.Doubled(), "");

    // Laid: the transition's bridge into the level and each of the player's.
    ASSERT_EQ(moments.connected.size(), 5u);
    ExpectIn(sounds, cues::kBridgeConnect, moments.connected);
    // Each drag of the player (all but the first bridge) stretched its rope on the way.
    for (std::size_t i = 1; i < moments.connected.size(); ++i) {
        bool stretched = false;
        for (const testing::Started& s : sounds.StartsOf(cues::kBridgeStretch))
            stretched |= s.frame <= moments.connected[i] && s.frame + 4 >= moments.connected[i];
        EXPECT_TRUE(stretched) << "drag " << i << " made no sound while dragged";
    }

    // Taken: plain pins pop and the multiplier chimes as the hero lands and the points count.
    Frames neutral, multiplied, guard, siege;
    for (const Moments::Attack& attack : moments.attacks) {
        ASSERT_FALSE(attack.owned);
        if (attack.type == PinType::Neutral)
            neutral.push_back(attack.frame);
        else if (attack.type == PinType::MultX2)
            multiplied.push_back(attack.frame);
        else
            (attack.type == PinType::Enemy ? guard : siege).push_back(attack.frame);
    }
    EXPECT_EQ(neutral.size(), 2u);
    ExpectIn(sounds, cues::kCaptureNeutral, neutral);
    ExpectIn(sounds, cues::kCaptureMult, multiplied);
    EXPECT_EQ(sounds.FramesOf(cues::kCaptureNeutral).size(), 2u);
    EXPECT_EQ(sounds.FramesOf(cues::kCaptureMult).size(), 1u);

    // Fought: the guard is punched, then kicked away as its crown jumps to the hero; the castle
    // is punched, then falls with its thud.
    ASSERT_EQ(guard.size(), 1u);
    ASSERT_EQ(siege.size(), 1u);
    ASSERT_EQ(moments.heroWonBlows.size(), 1u);
    ExpectIn(sounds, cues::kKick, moments.heroWonBlows);
    ExpectIn(sounds, cues::kCrownPickup, moments.crownsAdded);
    EXPECT_EQ(moments.crownsAdded, moments.heroWonBlows);
    ASSERT_NE(castleFell, 0u) << "the castle never fell";
    ExpectIn(sounds, cues::kCaptureCastle, {castleFell});
    // The fist lands between a fight's start and its blow.
    EXPECT_EQ(sounds.FramesOf(cues::kHit).size(), 2u) << "one punch in each fight";
    EXPECT_EQ(CountBetween(sounds, cues::kHit, guard[0] + 1, moments.heroWonBlows[0] - 1), 1);
    EXPECT_EQ(CountBetween(sounds, cues::kHit, siege[0] + 1, castleFell - 1), 1);

    // Crossed: footsteps on every bridge while the hero runs it, none once it has arrived.
    ASSERT_EQ(moments.attacks.size(), moments.connected.size());
    int steps = 0;
    for (std::size_t i = 0; i < moments.connected.size(); ++i) {
        const int crossing =
            CountBetween(sounds, cues::kStep, moments.connected[i], moments.attacks[i].frame);
        EXPECT_GE(crossing, 3) << "bridge " << i;
        steps += crossing;
    }
    EXPECT_EQ(steps, static_cast<int>(sounds.FramesOf(cues::kStep).size()));
    // A running pace, even where the rope throws the hero about (the last bridge is laid while
    // the guard is still flying, and its links still swing).
    const Frames paces = sounds.FramesOf(cues::kStep);
    for (std::size_t i = 1; i < paces.size(); ++i)
        EXPECT_GE(paces[i] - paces[i - 1], 12u)
            << "steps in frames " << paces[i - 1] << " and " << paces[i];
}

// A lost fight ends with a thud as the hero is thrown, by the guard or back from the castle,
// and a long buzz; no kick, no capture.
TEST(PlaySoundsTest, ALostFightThudsAsTheHeroIsThrown) {
    for (const char* level : {testing::kLosingLevel, kCastleLosingLevel}) {
        SCOPED_TRACE(level == testing::kLosingLevel ? "guard" : "castle");
        MomentWorld world;
        SoundRecorder sounds;
        world.AddLevel("Tutorial1", level);
        world.Start();
        Moments moments(world.runtime());
        std::uint64_t fell = 0;
        ASSERT_TRUE(world.PlayUntil({.runs = 1, .blunder = 1}, [&] {
            const Hero* hero = HeroController::CurrentHero();
            if (!fell && hero && FallenFade::IfFallen(*hero->Character()))
                fell = FrameOf(world);
            const Stage* stage = Stage::Instance.Get();
            return stage && stage->State() == StageState::Lose;
        }));
        world.StepSeconds(0.5);
        EXPECT_EQ(sounds.Doubled(), "");
        ASSERT_NE(fell, 0u);
        ExpectIn(sounds, cues::kHit, {fell});
        EXPECT_TRUE(sounds.FramesOf(cues::kKick).empty());
        EXPECT_TRUE(sounds.FramesOf(cues::kCaptureCastle).empty());
        ASSERT_EQ(moments.lost.size(), 1u);
        ASSERT_FALSE(sounds.Buzzes().empty());
        EXPECT_EQ(sounds.Buzzes().back(), 90) << "a long buzz for the loss";
        EXPECT_EQ(sounds.Buzzes().size(), moments.captured.size() + 1);
    }
}

// The phone buzzes briefly on every pin taken, and stays still while the sound is switched
// off or muted.
TEST(PlaySoundsTest, TheBuzzGoesWithTheSound) {
    struct Case {
        const char* name;
        float volume;
        bool muted;
        bool felt;
    };
    for (const Case& c : {Case{"on", 1, false, true}, Case{"switched off", 0, false, false},
                          Case{"muted", 1, true, false}}) {
        SCOPED_TRACE(c.name);
        MomentWorld world;
        SoundRecorder sounds;
        world.AddShippedLevel("Tutorial1");
        world.Start();
        SoundManager::SetSoundVolume(c.volume);
        SoundManager::SetSoundMuted(c.muted);
        Moments moments(world.runtime());
        ASSERT_TRUE(world.PlayTo(StageState::Win));
        ASSERT_GE(moments.captured.size(), 4u);
        if (c.felt)
            EXPECT_EQ(sounds.Buzzes(), std::vector<int>(moments.captured.size(), 20));
        else
            EXPECT_TRUE(sounds.Buzzes().empty());
    }
}

engine::Vec2 Centre(MomentWorld& world, const char* name) {
    return world.Object(name).GetComponent<engine::UiRect>()->ScreenRect().Center();
}

// The menu's and the kingdom's buttons and the sound switch tap as they are pressed; the crowns
// the kingdom turns into score tick one by one, each as its score is added.
TEST(PlaySoundsTest, ButtonsTapAndCrownsTickAsTheyTurnIntoScore) {
    MomentWorld world;
    SoundRecorder sounds;
    GameSave::SetCrowns(10);
    world.Start();
    Moments moments(world.runtime());

    // The switch: off, then on again.
    const std::uint64_t off = FrameOf(world) + 1;
    world.Tap(Centre(world, "MusicOn"));
    ASSERT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0);
    const std::uint64_t on = FrameOf(world) + 1;
    world.Tap(Centre(world, "MusicOff"));
    ASSERT_FLOAT_EQ(SoundManager::GetSoundVolume(), 1);
    // Play leads to the kingdom with ten crowns saved.
    const std::uint64_t play = FrameOf(world) + 1;
    world.Tap(world.PlayButton());
    ASSERT_TRUE(world.StepUntil([&] { return GameSave::Crowns() == 0; }, 30));
    world.StepSeconds(0.5);
    ASSERT_EQ(world.State(), GameState::Kingdom);
    const std::uint64_t back = FrameOf(world) + 1;
    world.Tap(Centre(world, "BackToMenuButton"));
    // Back in the menu, the kingdom is a button away.
    ASSERT_TRUE(world.StepUntil([&] { return world.State() == GameState::Menu; }, 30));
    world.StepSeconds(1);
    const std::uint64_t kingdom = FrameOf(world) + 1;
    world.Tap(Centre(world, "KingdomButton"));

    // A tap is heard as the finger lifts (the click), in the frame after its press.
    EXPECT_EQ(sounds.FramesOf(cues::kButton),
              (Frames{off + 1, on + 1, play + 1, back + 1, kingdom + 1}));
    ASSERT_EQ(moments.scoreAdded.size(), 10u);
    ExpectIn(sounds, cues::kCrownConvert, moments.scoreAdded);
    EXPECT_EQ(sounds.FramesOf(cues::kCrownConvert).size(), 10u);
    EXPECT_EQ(sounds.Doubled(), "");
}

// The restart control keeps its own tap.
TEST(PlaySoundsTest, TheRestartKeepsItsOwnTap) {
    MomentWorld world;
    SoundRecorder sounds;
    world.AddShippedLevel("Tutorial1");
    world.Start();
    ASSERT_TRUE(world.PlayTo(StageState::Game));
    const std::size_t buttons = sounds.FramesOf(cues::kButton).size(); // the player's Play
    const std::uint64_t press = FrameOf(world) + 1;
    world.Tap(Centre(world, "RestartButton"));
    EXPECT_EQ(sounds.FramesOf("Tap"), (Frames{press + 1}));
    EXPECT_EQ(sounds.FramesOf(cues::kButton).size(), buttons);
}

} // namespace
} // namespace game
