#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class Text;
}

namespace game {

// The hero's score reads as it counts: its label swells while the number runs and settles
// after, gold for a gain (the bigger the gain against the score, the bigger the swell: a
// multiplier's most), a little and reddish for points paid in a fight. Only the label's scale
// and colour change, and both land back exactly as they were.
class ScoreSwell : public engine::Component {
public:
    // Designer values.
    float _time = 0.55f;                           // seconds of one swell
    engine::Color _gainTint{1.0f, 0.84f, 0.3f, 1}; // the label's colour at a gain's peak
    engine::Color _lossTint{1.0f, 0.6f, 0.55f, 1};

    // How much wider the label is now than at rest (0 at rest).
    float Swell() const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnScoreChanged(int score);
    void Start(float peak, engine::Color tint);
    void Put(float share);

    int last_ = 0;
    engine::Handle<engine::Text> label_;
    engine::Vec3 restScale_{};
    engine::Color restColour_{};
    engine::Color tint_{};
    float peak_ = 0;
    float time_ = 0;
    bool running_ = false;
};

} // namespace game
