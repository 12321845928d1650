#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace game {

class RedactorManager;
class StageRedactor;

// The editing scene's keys, each logged as it is taken:
//   S  save the level
//   L  load the level the tool names
//   B  rescore the pins from the tool's seed
//   N  the next seed, then rescore
//   P  play again
// Playing moves the hero, and the entry pin is the neutral pin nearest the hero: so every key
// first stands the hero back where the level starts, and afterwards the level is played afresh
// from its entry pin.
class EditorKeys : public engine::Component {
public:
    // Designer values.
    engine::Handle<RedactorManager> _redactor;
    engine::Handle<StageRedactor> _player;

    // Fresh pins of the level as it stands, the hero on its entry pin, and the play-in-place.
    void Replay();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void StandHeroAtStart() const;

    engine::Vec3 start_{}; // where the hero stood when the level last started
};

} // namespace game
