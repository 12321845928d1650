/*
 * Plays the game through a scripted input source, one turn per frame. Tick first checks whether
 * the play is over, then hands the turn to Act, which either performs the next step of a queued
 * gesture or, with the queue empty, picks a new tap or drag from the game's state. The event
 * handlers close the loop: they record when things last changed and count the runs, and Tick and
 * Act read those marks on later turns. Times are all taken from the runtime's game clock, so waits
 * and timeouts advance only as frames are stepped.
 */
#include "game/autoplay/AutoPlayer.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/MovePlanner.h"
#include "game/autoplay/ScreenProbe.h"
#include "game/bridge/BridgeConnector.h"
#include "game/capture/CrownsController.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <vector>

namespace game {

namespace {

// How long the player lets things settle after a change before it acts: about a glance.
constexpr double kSettleSeconds = 0.5;
// A drag that has not connected by then missed its pins; the player looks again.
constexpr double kDragTimeout = 1.0;

// Two decimals, for coordinates as well as times; snprintf cuts a text too long for the buffer
// instead of running past it.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

} // namespace

AutoPlayer::AutoPlayer(engine::Runtime& runtime, Settings settings, std::ostream& out)
    : runtime_(runtime), settings_(settings), out_(out) {
    // The runtime now reads from a member of this object, so the destructor has to detach it.
    runtime_.GetInput().SetSource(&input_);
    EventsManager::OnGameStateChanged.Subscribe(this, &AutoPlayer::GameStateChanged);
    EventsManager::OnStageStateChanged.Subscribe(this, &AutoPlayer::StageStateChanged);
    EventsManager::OnPointsConnected.Subscribe(this, &AutoPlayer::PointsConnected);
    EventsManager::OnPointCaptured.Subscribe(this, &AutoPlayer::PointCaptured);
    EventsManager::OnScoreAdded.Subscribe(this, &AutoPlayer::ScoreAdded);
}

AutoPlayer::~AutoPlayer() {
    EventsManager::OnGameStateChanged.Unsubscribe(this, &AutoPlayer::GameStateChanged);
    EventsManager::OnStageStateChanged.Unsubscribe(this, &AutoPlayer::StageStateChanged);
    EventsManager::OnPointsConnected.Unsubscribe(this, &AutoPlayer::PointsConnected);
    EventsManager::OnPointCaptured.Unsubscribe(this, &AutoPlayer::PointCaptured);
    EventsManager::OnScoreAdded.Unsubscribe(this, &AutoPlayer::ScoreAdded);
    // A source that someone else installed in the meantime stays in place.
    if (runtime_.GetInput().Source() == &input_)
        runtime_.GetInput().SetSource(nullptr);
}

AutoPlayer::Progress AutoPlayer::Tick() {
    if (progress_ != Progress::Playing)
        return progress_;
    // Asked before the run count, so a stop requested on the turn the last run is found finished
    // is reported as Stopped, not Done.
    if (settings_.stop && settings_.stop()) {
        out_ << "autoplay: stopped: " << Tally() << std::endl;
        return progress_ = Progress::Stopped;
    }
    const engine::Clock& clock = runtime_.GetClock();
    // The marks start at the first turn, not at zero: with the clock already at 200 s and a limit
    // of 120 s, the player would otherwise count as stuck at once.
    if (!ticked_) {
        ticked_ = true;
        lastProgress_ = stateSince_ = clock.GameTime();
    }
    if (won_ + lost_ >= settings_.runs) {
        out_ << "autoplay: " << won_ + lost_ << " runs, " << won_ << " won, " << lost_ << " lost, "
             << Seconds(clock.GameTime()) << " s of game time" << std::endl;
        return progress_ = Progress::Done;
    }
    // Only the event handlers move lastProgress_ on after the first turn; taps and drags that
    // change nothing do not put this off.
    if (clock.GameTime() - lastProgress_ > settings_.stuckSeconds) {
        out_ << "autoplay: stuck for " << Seconds(settings_.stuckSeconds)
             << " s of game time: " << Where() << std::endl;
        return progress_ = Progress::Stuck;
    }
    Act();
    return Progress::Playing;
}

AutoPlayer::Progress AutoPlayer::Play() {
    // Tick comes before the frame limit, so runs that finish on the last allowed frame still get
    // their summary. With a limit of 100 there are 100 steps and 101 ticks; with 0, no step at
    // all.
    for (long long frames = 0;; ++frames) {
        if (const Progress progress = Tick(); progress != Progress::Playing)
            return progress;
        if (settings_.frames && frames >= *settings_.frames) {
            out_ << "autoplay: ended after " << frames << " frames: " << Tally() << std::endl;
            return progress_ = Progress::Done;
        }
        runtime_.Step();
    }
}

std::string AutoPlayer::Tally() const {
    return std::to_string(won_ + lost_) + " of " + std::to_string(settings_.runs) + " runs, " +
           std::to_string(won_) + " won, " + std::to_string(lost_) + " lost, " +
           Seconds(runtime_.GetClock().GameTime()) + " s of game time";
}

void AutoPlayer::Act() {
    // One step a turn, so a press and its release fall in different frames, and nothing new is
    // decided until the gesture is through.
    if (!gesture_.empty()) {
        const Step step = gesture_.front();
        gesture_.pop_front();
        switch (step.kind) {
        case Step::Kind::Press:
            input_.Press(step.at);
            break;
        case Step::Kind::Move:
            input_.Move(step.at);
            break;
        case Step::Kind::Release:
            input_.Release(step.at);
            // A tap's release sets this too, so a stage entered right after one may wait out
            // kDragTimeout before its first move.
            draggedAt_ = runtime_.GetClock().GameTime();
            break;
        }
        return;
    }
    const double now = runtime_.GetClock().GameTime();
    if (draggedAt_ >= 0 && now - draggedAt_ > kDragTimeout)
        draggedAt_ = -1;
    GameController* game = GameController::Instance.Get();
    if (!game)
        return;
    switch (game->State()) {
    case GameState::Menu:
        // started_ counts stages entered, so no run beyond the requested number is begun from
        // here.
        if (started_ < settings_.runs && Settled(stateSince_))
            Tap("StartButton");
        break;
    case GameState::Kingdom: {
        // On once every carried crown has turned into score.
        const Hero* hero = HeroController::CurrentHero();
        const CrownsController* crowns = hero ? hero->CrownsController() : nullptr;
        // A missing hero or crowns controller counts as carrying none.
        const bool converted = (!crowns || crowns->Crowns().empty()) &&
                               GameSave::Crowns() < GameController::kCrownsForKingdom;
        // Each score gain moves lastProgress_, so the tap waits until the gains have paused for
        // the settle time.
        if (converted && Settled(std::max(stateSince_, lastProgress_)))
            Tap("StartButton");
        break;
    }
    case GameState::Stage: {
        const Stage* stage = Stage::Instance.Get();
        if (stage && stage->State() == StageState::Game && draggedAt_ < 0 && HeroPin() &&
            Settled(std::max(stateSince_, capturedAt_)))
            PlayMove();
        break;
    }
    case GameState::Loading:
        break;
    }
}

bool AutoPlayer::Settled(double since) const {
    return runtime_.GetClock().GameTime() - since >= kSettleSeconds;
}

bool AutoPlayer::BlunderRun() const {
    // started_ already includes the current run: with blunder 3, runs 3 and 6 are thrown. The test
    // for 0 also keeps the modulo from dividing by zero.
    return settings_.blunder > 0 && started_ % settings_.blunder == 0;
}

void AutoPlayer::Tap(const char* buttonName) {
    engine::SceneObject* button = runtime_.GetScene().Find(buttonName);
    // Without a visible button stateSince_ is left alone, so the next turn tries again straight
    // away.
    const engine::UiRect* rect = button ? button->GetComponent<engine::UiRect>() : nullptr;
    if (!rect || !button->ActiveInHierarchy())
        return;
    const engine::Vec2 at = rect->ScreenRect().Center();
    gesture_.push_back({Step::Kind::Press, at});
    gesture_.push_back({Step::Kind::Release, at});
    // Looks again only after a while, if the tap changed nothing.
    stateSince_ = runtime_.GetClock().GameTime();
}

LevelLoader* AutoPlayer::Loader() const {
    if (!loader_)
        loader_ = runtime_.GetScene().FindComponent<LevelLoader>();
    return loader_.Get();
}

PinPoint* AutoPlayer::HeroPin() const {
    LevelLoader* loader = Loader();
    return loader ? HeroPinOf(*loader->CreatedPins) : nullptr;
}

void AutoPlayer::PlayMove() {
    PinPoint* from = HeroPin();
    const Hero* hero = HeroController::CurrentHero();
    if (!from || !hero)
        return;
    std::vector<PinPoint*> pins;
    std::vector<MovePlanner::Target> targets;
    // Both lists grow together, so an index into targets names the same pin in pins: with A
    // conquered and B and C left, choice 1 is C. Loader() cannot be null here, as HeroPin() found
    // a pin through it.
    for (const engine::Handle<PinPoint>& pin : *Loader()->CreatedPins)
        if (pin && pin->Owner().ActiveInHierarchy() && !pin->IfConquered()) {
            pins.push_back(pin.Get());
            targets.push_back({pin->Type(), pin->Points()});
        }
    std::optional<int> choice;
    // Until an unbeatable pin exists, a blunder run plays winning moves like any other.
    if (BlunderRun())
        choice = MovePlanner::FirstUnbeatable(targets, hero->Score);
    if (!choice)
        choice = MovePlanner::NextWinningMove(targets, hero->Score);
    if (choice)
        Drag(*from, *pins[static_cast<std::size_t>(*choice)]);
}

void AutoPlayer::Drag(const PinPoint& from, const PinPoint& to) {
    const std::optional<engine::Vec2> fromAt = PinScreenPoint(from);
    const std::optional<engine::Vec2> toAt = PinScreenPoint(to);
    // A pin with no place on screen cannot be touched; the player looks again after a while.
    if (!fromAt || !toAt)
        return;
    const engine::Vec2 a = *fromAt, b = *toAt;
    // Spread over four turns: from (100, 200) to (300, 600) the finger passes (200, 400), and it
    // rests on the target for a turn before lifting.
    gesture_.push_back({Step::Kind::Press, a});
    gesture_.push_back({Step::Kind::Move, (a + b) * 0.5f});
    gesture_.push_back({Step::Kind::Move, b});
    gesture_.push_back({Step::Kind::Release, b});
}

std::string AutoPlayer::Where() {
    const GameController* game = GameController::Instance.Get();
    const Stage* stage = Stage::Instance.Get();
    std::string where = "game state " + std::string(game ? GameStateName(game->State()) : "none") +
                        ", stage state " +
                        std::string(stage ? StageStateName(stage->State()) : "none") + ", level " +
                        LevelNameHelper::GetLevelFileName() + ", hero's pin ";
    // When no pin holds the hero, the last connected one gives the place.
    const PinPoint* pin = HeroPin();
    if (!pin) {
        const BridgeConnector* connector = BridgeConnector::Instance.Get();
        pin = connector ? connector->LastConnectedPin.Get() : nullptr;
    }
    if (!pin)
        return where + "none";
    const engine::Vec3 p = pin->Position();
    return where + "\"" + pin->Owner().Name() + "\" at (" + Seconds(p.x) + ", " + Seconds(p.z) +
           ")";
}

void AutoPlayer::Progressed() {
    lastProgress_ = runtime_.GetClock().GameTime();
}

void AutoPlayer::GameStateChanged(GameState state) {
    stateSince_ = runtime_.GetClock().GameTime();
    Progressed();
    if (state != GameState::Stage)
        return;
    ++started_;
    inRun_ = true;
    runStart_ = stateSince_;
    // Kept from the start, so the result line names the level the run began on.
    runLevel_ = LevelNameHelper::GetLevelFileName();
}

void AutoPlayer::StageStateChanged(StageState state) {
    stateSince_ = runtime_.GetClock().GameTime();
    Progressed();
    // Clearing inRun_ at the first result keeps a second Win or Lose in the same stage from being
    // counted again.
    if (!inRun_ || (state != StageState::Win && state != StageState::Lose))
        return;
    inRun_ = false;
    const bool won = state == StageState::Win;
    (won ? won_ : lost_) += 1;
    out_ << "run " << won_ + lost_ << ": " << runLevel_ << " " << (won ? "won" : "lost") << " in "
         << Seconds(stateSince_ - runStart_) << " s" << std::endl;
}

void AutoPlayer::PointsConnected(PinPoint*, PinPoint*, engine::RopeChain*) {
    // The drag reached its pins, so the wait for it ends before the timeout.
    draggedAt_ = -1;
    Progressed();
}

void AutoPlayer::PointCaptured(PinPoint*, bool) {
    // Whichever way the attack went, the next move waits for things to settle from here.
    capturedAt_ = runtime_.GetClock().GameTime();
    Progressed();
}

void AutoPlayer::ScoreAdded(int) {
    Progressed();
}

} // namespace game
