/*
 * Collects what a level leaves behind from the game's events and, when play ends, turns it into a
 * LevelResult and runs a timed panel for it. A win is shown straight from the stage change; a loss
 * waits for a failed capture reported in the same frame. Show starts the timer `time_`, Dismiss
 * starts `leaving_`, and OnFrame advances whichever one is running. Apply sets opacity, scale and
 * press-taking from those two timers, so it has to run after either of them changes.
 */
#include "game/presentation/ResultMoment.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Ease.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/core/LevelNameHelper.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

constexpr engine::Color kWinRibbon{0.98f, 0.68f, 0.16f, 1.0f};
constexpr engine::Color kLoseRibbon{0.86f, 0.24f, 0.24f, 1.0f};
// The panel grows from this share of its size as it pops in.
constexpr float kPopFrom = 0.6f;
// The fade-in takes this share of the pop-in.
constexpr float kFadeInShare = 0.6f;

const engine::Clock* Clock() {
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    return scheduler ? &scheduler->GetClock() : nullptr;
}

// A handle that gives no object is passed over, so a view without this text still works.
void SetText(const engine::Handle<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get())
        t->SetText(std::move(value));
}

// Acts only on a real change, compared with the object's own flag and not with its parents' state.
void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

} // namespace

void ResultMoment::OnCreated() {
    EventsManager::OnStageStateChanged.Subscribe(this, &ResultMoment::OnStageStateChanged);
    EventsManager::OnGameStateChanged.Subscribe(this, &ResultMoment::OnGameStateChanged);
    EventsManager::OnPointCaptured.Subscribe(this, &ResultMoment::OnPointCaptured);
    EventsManager::OnLevelLoaded.Subscribe(this, &ResultMoment::OnLevelLoaded);
    Hero::OnScoreChanged.Subscribe(this, &ResultMoment::OnScoreChanged);
    SetShown(_view, false);
}

// The events are static and not owned by this component, so each subscription made in OnCreated is
// undone here. A handler added there needs its match here.
void ResultMoment::OnDestroyed() {
    EventsManager::OnStageStateChanged.Unsubscribe(this, &ResultMoment::OnStageStateChanged);
    EventsManager::OnGameStateChanged.Unsubscribe(this, &ResultMoment::OnGameStateChanged);
    EventsManager::OnPointCaptured.Unsubscribe(this, &ResultMoment::OnPointCaptured);
    EventsManager::OnLevelLoaded.Unsubscribe(this, &ResultMoment::OnLevelLoaded);
    Hero::OnScoreChanged.Unsubscribe(this, &ResultMoment::OnScoreChanged);
}

// Without a scheduler this is 0 on each call: the same-frame test for a loss then holds, and
// OnFrame accepts no tap.
long long ResultMoment::Frame() const {
    const engine::Clock* clock = Clock();
    return clock ? static_cast<long long>(clock->FrameCount()) : 0;
}

// Remembers the pins that start with a crown, because once a crown is taken the pin itself no
// longer tells that it had one. A null list leaves no crowned pins from the level before.
void ResultMoment::OnLevelLoaded(const SharedPinList& pins) {
    crowned_.clear();
    if (!pins)
        return;
    for (const engine::Handle<PinPoint>& pin : *pins)
        if (pin && pin->IfHasCrown())
            crowned_.push_back(pin);
}

// Counts by difference: with three pins remembered and two of them now without a crown, the result
// is 2. A pin that no longer exists is skipped, not counted as taken.
int ResultMoment::CrownsTaken() const {
    int taken = 0;
    for (const engine::Handle<PinPoint>& pin : crowned_)
        if (pin && !pin->IfHasCrown())
            ++taken;
    return taken;
}

void ResultMoment::OnScoreChanged(int score) {
    // The resets that come with the end of a level arrive after the stage left play.
    if (stage_ == StageState::Game)
        score_ = score;
}

// Entering play takes a fresh snapshot, as the score and crown events only report later changes. A
// result comes only from the step out of play, so a Win or Lose that follows any other state shows
// nothing. The previous stage is read before `stage_` is overwritten for that reason.
void ResultMoment::OnStageStateChanged(StageState state) {
    const StageState before = stage_;
    stage_ = state;
    lostAt_ = -1;
    if (state == StageState::Game) {
        const Hero* hero = HeroController::CurrentHero();
        score_ = hero ? hero->Score : 0;
        crownsCarried_ = GameSave::Crowns();
        return;
    }
    if (before != StageState::Game)
        return;
    if (state == StageState::Win) {
        LevelResult result;
        result.outcome = LevelResult::Outcome::Won;
        result.world = LevelNameHelper::GetLevelNum() + 1; // still the level just played
        result.score = score_;
        result.crownsGained = CrownsTaken();
        Show(result);
    } else if (state == StageState::Lose) {
        // A lost fight or the restart control: the fight's outcome, in this same frame, tells.
        lostAt_ = Frame();
    }
}

// A capture during play refreshes the crown count, so a later loss reports the crowns held at the
// last capture and does not depend on what the save holds by then.
void ResultMoment::OnPointCaptured(PinPoint* point, bool ifCaptured) {
    if (ifCaptured) {
        if (stage_ == StageState::Game)
            crownsCarried_ = GameSave::Crowns();
        return;
    }
    // If the stage went to Lose in frame 120, a failed capture in frame 120 shows the defeat,
    // while one in frame 121 is ignored. With no loss waiting, `lostAt_` is -1 and nothing shows.
    if (lostAt_ < 0 || lostAt_ != Frame())
        return;
    // Used up here, so a second failed capture in the same frame does not start the panel again.
    lostAt_ = -1;
    LevelResult result;
    result.outcome = LevelResult::Outcome::Lost;
    result.world = LevelNameHelper::GetLevelNum() + 1;
    result.crownsLost = crownsCarried_;
    result.enemyPoints = point ? point->Points() : 0;
    Show(result);
}

void ResultMoment::OnGameStateChanged(GameState state) {
    // Off to a level or to the kingdom: the moment has done its part.
    if (state == GameState::Stage || state == GameState::Loading) {
        // Forgets a loss still waiting for its outcome, so a capture event later in this frame
        // cannot bring up the panel.
        lostAt_ = -1;
        Dismiss();
    }
}

// May be called while another result shows or fades: it replaces the result and restarts both
// timers. They are reset before Apply, which works out the first frame's look from them.
void ResultMoment::Show(const LevelResult& result) {
    shown_ = result;
    time_ = 0;
    leaving_ = -1;
    shownFrame_ = Frame();
    const bool won = result.outcome == LevelResult::Outcome::Won;
    SetText(_title, "<b>" + ResultTitle(result) + "</b>");
    SetText(_subtitle, ResultSubtitle(result));
    SetText(_score, std::to_string(result.score));
    SetText(_crowns, CrownsGainedText(result));
    SetText(_lines, won ? std::string() : DefeatLines(result));
    SetShown(_stats, won);
    if (engine::Text* lines = _lines.Get())
        SetShown(&lines->Owner(), !won);
    if (engine::Image* ribbon = _ribbon.Get())
        ribbon->color = won ? kWinRibbon : kLoseRibbon;
    SetShown(_view, true);
    Apply();
    SoundManager::PlaySoundUI(won ? _winSound : _loseSound);
}

void ResultMoment::Dismiss() {
    if (!shown_ || leaving_ >= 0)
        return;
    // Read before `leaving_` is set, because from then on Alpha takes its fade-out branch, which
    // needs this value. With the default times, a tap 0.105 s in finds the opacity at 0.5 and
    // fades from there without a jump.
    leaveFrom_ = Alpha();
    leaving_ = 0;
    Apply();
}

bool ResultMoment::IfBlocking() const {
    return shown_ && leaving_ < 0 && time_ < _blockTime;
}

float ResultMoment::Alpha() const {
    if (!shown_)
        return 0;
    if (leaving_ >= 0)
        return _leaveTime > 0 ? leaveFrom_ * (1 - engine::Clamp01(leaving_ / _leaveTime)) : 0;
    // With the defaults this is 0.35 * 0.6 = 0.21 s, so the panel is opaque before its pop has
    // finished.
    const float fadeIn = _appearTime * kFadeInShare;
    return fadeIn > 0 ? engine::Clamp01(time_ / fadeIn) : 1;
}

void ResultMoment::OnFrame() {
    if (!shown_)
        return;
    const engine::Clock* clock = Clock();
    // Unscaled time keeps the panel moving when game time is slowed or stopped.
    const float dt = clock ? clock->UnscaledDeltaTime() : 0.0f;
    if (leaving_ >= 0) {
        leaving_ += dt;
        if (leaving_ >= _leaveTime) {
            shown_.reset();
            SetShown(_view, false);
            return;
        }
        Apply();
        return;
    }
    time_ += dt;
    const engine::Input* input = engine::Input::Current();
    // A press from the frame it appeared in was meant for something else.
    const bool tapped = input && input->PointerDown() && Frame() != shownFrame_;
    const bool over =
        time_ >= (shown_->outcome == LevelResult::Outcome::Won ? _winTime : _loseTime);
    if (tapped || over)
        Dismiss();
    Apply();
}

void ResultMoment::Apply() {
    if (engine::GroupTransparency* group = _group.Get())
        group->alpha = Alpha();
    if (engine::Image* shade = _shade.Get()) {
        const bool blocking = IfBlocking();
        if (shade->raycastTarget != blocking)
            shade->raycastTarget = blocking;
        shade->color.a = _shadeAlpha;
    }
    if (engine::Transform* panel = _panel.Get()) {
        // Leaving shrinks the panel by up to 6 percent: halfway through the fade the scale is
        // 0.97. Appearing starts at 0.6, and OutBack carries it a little past full size before it
        // settles at 1.
        float scale = 1;
        if (leaving_ >= 0)
            scale = 1 - 0.06f * (_leaveTime > 0 ? engine::Clamp01(leaving_ / _leaveTime) : 1);
        else if (_appearTime > 0)
            scale = kPopFrom + (1 - kPopFrom) *
                                   engine::EvaluateEase(engine::Ease::OutBack, time_ / _appearTime);
        panel->SetLocalScale({scale, scale, 1});
    }
}

} // namespace game
