#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"
#include "game/level/PinList.h"
#include "game/presentation/LevelResult.h"

#include <optional>
#include <string>

namespace engine {
class GroupTransparency;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace game {

// The moment a level ends, laid over the camera's return to the menu: a panel pops in with
// the score and the crowns of a won level, or says plainly what a loss means, with a sound of
// its own; then it fades. It only listens to the game's events and reads what they leave, so
// the win and loss steps run exactly as they would without it. A tap takes it away. For its
// first moment it takes the presses on the screen (a hasty tap does not start the next level
// unseen); after that every press and drag passes through to the menu.
class ResultMoment : public engine::Component {
public:
    // The view, hidden while nothing shows: its group fades it, the panel pops in by scale.
    engine::Handle<engine::SceneObject> _view;
    engine::Handle<engine::GroupTransparency> _group;
    engine::Handle<engine::Transform> _panel;
    engine::Handle<engine::Image> _ribbon; // behind the title, in the outcome's colour
    engine::Handle<engine::Text> _title;
    engine::Handle<engine::Text> _subtitle;
    engine::Handle<engine::SceneObject> _stats; // a won level's numbers
    engine::Handle<engine::Text> _score;
    engine::Handle<engine::Text> _crowns;
    engine::Handle<engine::Text> _lines;  // a lost level's explanation
    engine::Handle<engine::Image> _shade; // over the whole screen; takes presses while blocking

    std::string _winSound = "LevelWin";
    std::string _loseSound = "LevelLose";
    float _appearTime = 0.35f; // the pop-in, seconds of real time
    float _blockTime = 0.8f;   // presses are taken (and only close it) this long
    float _winTime = 3.2f;     // shown this long before it fades by itself
    float _loseTime = 5.0f;
    float _leaveTime = 0.3f; // the fade-out
    float _shadeAlpha = 0.35f;

    // What shows now; none once it has gone.
    const std::optional<LevelResult>& Shown() const { return shown_; }
    // Whether presses on the screen are taken now.
    bool IfBlocking() const;
    // The view's opacity now.
    float Alpha() const;
    // Starts the fade-out; nothing when nothing shows.
    void Dismiss();
    // Shows `result` now, with its sound.
    void Show(const LevelResult& result);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnStageStateChanged(StageState state);
    void OnGameStateChanged(GameState state);
    void OnPointCaptured(PinPoint* point, bool ifCaptured);
    void OnLevelLoaded(const SharedPinList& pins);
    void OnScoreChanged(int score);
    void Apply();
    int CrownsTaken() const;
    long long Frame() const;

    std::optional<LevelResult> shown_;
    float time_ = 0;      // since it showed
    float leaving_ = -1;  // since the fade-out began; below 0 while not leaving
    float leaveFrom_ = 1; // the opacity the fade-out starts from
    long long shownFrame_ = -1;

    // What the level in play has left so far.
    StageState stage_ = StageState::Pause;
    int score_ = 0;
    int crownsCarried_ = 0;
    PinList crowned_;       // pins of the level that carried a crown when it was made
    long long lostAt_ = -1; // the frame the stage went from play to Lose
};

} // namespace game
