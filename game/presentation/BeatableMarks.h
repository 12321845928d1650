#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/level/PinList.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class PinPoint;

// Tells the player which pins that fight back (a guard or a castle stands on them) the hero can
// beat now: their number turns from white to red when it cannot, and a badge above the number
// shows a tick or a cross, so the reading never rests on colour alone. The answer is the attack
// resolution's own decision, asked again whenever the hero's score changes.
class BeatableMarks : public engine::Component {
public:
    // Designer values.
    engine::Color _canColor = engine::Color::White();
    engine::Color _cannotColor{1.0f, 0.42f, 0.36f, 1.0f};
    engine::Color _canBadgeColor{0.55f, 0.95f, 0.45f, 1.0f};
    std::string _canBadge = "✔";
    std::string _cannotBadge = "✘";
    float _badgeSize = 34;

    // Marks every pin of the level by the hero's current score.
    void Refresh();

    // The badge shown over a pin's number; none on a pin that does not fight back or before the
    // pin's level was delivered.
    static engine::Text* BadgeOf(const PinPoint& pin);

    void OnLevelLoaded(const SharedPinList& pins);
    void OnScoreChanged(int score);
    void OnPointCaptured(PinPoint* pin, bool ifCaptured);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    // After the tweens: a badge shows only while its number does (a pin whose points a fight
    // counts down to nothing shows no number, and then no badge).
    void OnAfterFrame() override;

private:
    void Mark(PinPoint& pin, int heroScore);

    SharedPinList pins_;
    bool subscribed_ = false;
};

} // namespace game
