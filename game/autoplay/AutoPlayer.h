#pragma once

#include "engine/core/Handle.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vec2.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"

#include <deque>
#include <iosfwd>
#include <string>

namespace engine {
class RopeChain;
class Runtime;
} // namespace engine

namespace game {

class LevelLoader;
class PinPoint;

// The built-in player: plays the game from the menu through its own input, as a finger would.
// It taps the start control, plays each level by dragging bridges between the pins' screen
// points (moves chosen by the level solver over the live pins and scores), goes through the
// kingdom when the start leads there, and reports one line per level run.
class AutoPlayer {
public:
    struct Settings {
        int runs = 1;
        // Every blunder-th run is lost on purpose (0: never): the first pin the hero cannot
        // beat is attacked as soon as there is one.
        int blunder = 0;
        // Game seconds without any progress after which the player gives up.
        double stuckSeconds = 120;
    };

    AutoPlayer(engine::Runtime& runtime, Settings settings, std::ostream& out);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    enum class Progress { Playing, Done, Stuck };

    // One frame's turn, called before each frame: Done once every run is played (printing the
    // summary), Stuck once nothing has moved for stuckSeconds (saying where), else Playing with
    // this frame's input queued. After Done or Stuck it says so again and prints nothing more.
    Progress Tick();
    // Runs frames on the fixed step until every run is played (0) or it is stuck (1).
    int Play();

    int RunsWon() const { return won_; }
    int RunsLost() const { return lost_; }

private:
    struct Step {
        enum class Kind { Press, Move, Release } kind;
        engine::Vec2 at;
    };

    // Decides and queues this frame's input.
    void Act();
    void Tap(const char* buttonName);
    void PlayMove();
    void Drag(const PinPoint& from, const PinPoint& to);
    PinPoint* HeroPin() const;
    LevelLoader* Loader() const;
    bool Settled(double since) const;
    bool BlunderRun() const;
    std::string Where();

    void GameStateChanged(GameState state);
    void StageStateChanged(StageState state);
    void PointsConnected(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* rope);
    void PointCaptured(PinPoint* pin, bool captured);
    void ScoreAdded(int score);
    void Progressed();

    engine::Runtime& runtime_;
    Settings settings_;
    std::ostream& out_;
    engine::ScriptedInput input_;
    // Found again after a full restart rebuilt the scene.
    mutable engine::Handle<LevelLoader> loader_;
    std::deque<Step> gesture_;

    double stateSince_ = 0; // game time of the last game or stage state change
    double capturedAt_ = 0; // game time of the last resolved attack
    double draggedAt_ = -1; // game time of the last drag released; -1 while none is pending
    double lastProgress_ = 0;
    double runStart_ = 0;
    std::string runLevel_;
    int started_ = 0;
    int won_ = 0;
    int lost_ = 0;
    bool inRun_ = false;
    bool ticked_ = false;
    Progress progress_ = Progress::Playing;
};

} // namespace game
