/*
 * A score change is turned into a peak and a tint, and a timer then plays them on the hero's label
 * frame by frame. The label's scale and colour at rest are stored when a swell begins, and each
 * frame is computed from them, so nothing adds up over time. Put(0) restores them and ends the
 * swell, which is also how destruction or a change of label cleans up.
 */
#include "game/presentation/ScoreSwell.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/ScoreVisualOne.h"

#include <algorithm>

namespace game {

namespace {

// Up over the first fifth, held while the number runs, down over the last two fifths.
constexpr float kRiseEnd = 0.2f;
constexpr float kFallStart = 0.6f;

// Gives 0 to 1 for the elapsed fraction `u`, and 0 outside the swell or for NaN. At u = 0.8 the
// fall is half done, so the result is 0.5.
float Shape(float u) {
    if (!(u > 0) || u >= 1)
        return 0;
    if (u < kRiseEnd)
        return engine::EvaluateEase(engine::Ease::OutQuad, u / kRiseEnd);
    if (u < kFallStart)
        return 1;
    return 1 - engine::EvaluateEase(engine::Ease::InOutSine, (u - kFallStart) / (1 - kFallStart));
}

engine::Text* HeroLabel() {
    const Hero* hero = HeroController::CurrentHero();
    const auto* visual = hero ? hero->Owner().GetComponent<ScoreVisualOne>() : nullptr;
    return visual ? visual->_text.Get() : nullptr;
}

} // namespace

void ScoreSwell::OnCreated() {
    if (const Hero* hero = HeroController::CurrentHero())
        last_ = hero->Score;
    Hero::OnScoreChanged.Subscribe(this, &ScoreSwell::OnScoreChanged);
}

void ScoreSwell::OnDestroyed() {
    Hero::OnScoreChanged.Unsubscribe(this, &ScoreSwell::OnScoreChanged);
    Put(0);
}

void ScoreSwell::OnScoreChanged(int score) {
    const int before = last_;
    // Stored before the early return, so a gain after a reset is measured from the reset value.
    last_ = score;
    if (score <= 0 || score == before)
        return; // a reset, or nothing to read
    if (score > before) {
        // Going from 10 to 20 is a share of 1 and a peak of 0.5; from a share of 1.4 on, the peak
        // stays at 0.6. The floor of 1 avoids dividing by zero.
        const float share =
            static_cast<float>(score - before) / static_cast<float>(std::max(before, 1));
        Start(std::clamp(0.25f + 0.25f * share, 0.25f, 0.6f), _gainTint);
    } else {
        Start(0.15f, _lossTint);
    }
}

void ScoreSwell::Start(float peak, engine::Color tint) {
    engine::Text* label = HeroLabel();
    if (!label || !(_time > 0))
        return;
    if (running_ && label_.Get() != label)
        Put(0);
    // Rest values are read only from a label that isn't swelling; otherwise a swollen size would
    // become the new rest.
    if (!running_ || label_.Get() != label) {
        label_ = label;
        restScale_ = label->Owner().GetTransform().LocalScale();
        restColour_ = label->color;
    }
    // A new swell goes on from the one running rather than dropping back first.
    const float now = running_ ? peak_ * Shape(time_ / _time) : 0.0f;
    peak_ = std::max(peak, now);
    tint_ = tint;
    // Skips the rise, so an interrupted swell goes straight to the start of its hold.
    time_ = now > 0 ? kRiseEnd * _time : 0.0f;
    running_ = true;
}

float ScoreSwell::Swell() const {
    return running_ ? peak_ * Shape(time_ / _time) : 0.0f;
}

void ScoreSwell::Put(float share) {
    engine::Text* label = label_.Get();
    if (!label || !running_)
        return;
    label->Owner().GetTransform().SetLocalScale(restScale_ * (1 + peak_ * share));
    label->color = share > 0 ? engine::Color::Lerp(restColour_, tint_, share) : restColour_;
    if (share == 0)
        running_ = false;
}

void ScoreSwell::OnFrame() {
    if (!running_)
        return;
    if (!label_) {
        running_ = false;
        return;
    }
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    time_ += scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    Put(time_ >= _time ? 0.0f : Shape(time_ / _time));
}

} // namespace game
