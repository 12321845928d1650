#pragma once

#include "engine/core/Component.h"

namespace game {

class CrownsController;

// A ding as a won crown jumps onto the hero's stack, and a tick for each crown the kingdom turns
// into score (the score it adds is announced once per crown).
class CrownSounds : public engine::Component {
protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnCrownAdded(CrownsController& crowns, int stackSize);
    void OnScoreAdded(int score);
};

} // namespace game
