#pragma once

#include "engine/core/Component.h"

namespace game {

// Makes the hand-placed pins of the editing scene playable at once, without a level file and
// without a stage run: the hero takes the entry pin and bridges can be drawn.
class StageRedactor : public engine::Component {
public:
    // The play-in-place start: the hero's score to 0, every active pin of the scene announced as
    // the level, the hero's attack on the entry pin (the neutral pin nearest the hero, else the
    // first pin), then the stage state Game. Without a pin it logs an error and plays nothing.
    void Play();

protected:
    void OnFirstActive() override { Play(); }
};

} // namespace game
