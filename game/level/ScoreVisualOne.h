#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/level/IScoreVisual.h"

namespace game {

// A score shown as one counting number.
class ScoreVisualOne : public engine::Component, public IScoreVisual {
public:
    // Designer values.
    engine::Handle<engine::Text> _text;

    void SetScore(int score, float time) override;
};

} // namespace game
