#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"
#include "game/core/StageState.h"

namespace game {

class Character;
class CrownsController;

// The player's figure on the game side: its score, its display and its crowns.
class Hero : public engine::Component {
public:
    engine::Handle<game::Character> _character;
    engine::Handle<game::CrownsController> _crownsController;
    // The current score; writing it directly changes the number only.
    int Score = 0;
    // Raised with the new score by SetScore and ChangeScore, before the display is told.
    static inline engine::Event<int> OnScoreChanged;

    game::Character* Character() const { return _character.Get(); }
    game::CrownsController* CrownsController() const { return _crownsController.Get(); }

    void SetScore(int score, float time);
    void ChangeScore(int dscore, float time);
    void OnStageStateChanged(StageState state);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    // The score display on the hero's own object, found when created.
    engine::Handle<engine::Component> scoreVisual_;
    bool subscribed_ = false;
};

} // namespace game
