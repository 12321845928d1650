#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/level/IScoreVisual.h"

namespace game {

// A score split over two counting numbers: the larger half first, so 7 reads 4 and 3.
class ScoreVisualTwo : public engine::Component, public IScoreVisual {
public:
    // Designer values.
    engine::Handle<engine::Text> _text1; // half the score, rounded up
    engine::Handle<engine::Text> _text2; // half the score, rounded down

    void SetScore(int score, float time) override;
};

} // namespace game
