#pragma once

#include "engine/core/Handle.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vec2.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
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
        // Asked at every turn; true ends the play there (Progress::Stopped), as Ctrl-C does.
        std::function<bool()> stop = nullptr;
        // Play() ends after this many frames, whatever the runs left.
        std::optional<long long> frames = std::nullopt;
    };

    AutoPlayer(engine::Runtime& runtime, Settings settings, std::ostream& out);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    enum class Progress { Playing, Done, Stuck, Stopped };

    // One frame's turn, called before each frame: Done once every run is played (printing the
    // summary), Stuck once nothing has moved for stuckSeconds (saying where), Stopped once the
    // stop setting asks (saying how far it got), else Playing with this frame's input queued.
    // Once it has ended it says so again and prints nothing more.
    Progress Tick();
    // Runs frames on the fixed step until every run is played or the frames setting's frames
    // are done (Done), it is stuck (Stuck) or asked to stop (Stopped).
    Progress Play();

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
    // "2 of 13 runs, 2 won, 0 lost, 10.00 s of game time", for a play that ended early.
    std::string Tally() const;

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
