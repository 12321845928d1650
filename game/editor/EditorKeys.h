#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class RedactorManager;
class StageRedactor;

// The editing scene's keys, each logged as it is taken:
//   S  save the level as it stands
//   L  load the level named by the tool, then play it
//   B  rescore the pins from the tool's seed, then play again
//   N  the next seed, rescore, then play again
//   P  play the level again from its entry pin
class EditorKeys : public engine::Component {
public:
    // Designer values.
    engine::Handle<RedactorManager> _redactor;
    engine::Handle<StageRedactor> _player;

    // Rebuilds the pins from the level as it stands and plays them from the start.
    void Replay();

protected:
    void OnFrame() override;
};

} // namespace game
