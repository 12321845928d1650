#pragma once

// The game scene played by the built-in player up to the end of a level, then left to a
// finger of the test's.

#include "engine/core/Screen.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameController.h"
#include "game/core/Stage.h"
#include "game/presentation/FallenFade.h"
#include "game/presentation/ResultMoment.h"
#include "tests/support/GameSceneWorld.h"

#include <functional>
#include <sstream>

namespace game::testing {

// A first level that can only be lost: the hero takes 6 and the one enemy holds 30.
inline constexpr const char* kLosingLevel = R"({ "Pins": [
    { "P": { "x": 0, "y": 0, "z": 0 }, "Type": 0, "Score": 6 },
    { "P": { "x": 0, "y": 0, "z": 4 }, "Type": 1, "Score": 30, "IfHasCrown": true } ],
  "FirstPinIndex": 0, "CameraShift": { "x": 0, "y": 6.5, "z": -1.5 } })";

class MomentWorld : public engine::testing::GameSceneWorld {
public:
    MomentWorld() { engine::Screen::SetSize(540, 960); }

    // The built-in player plays until `done` holds (at most `seconds` of game time) and
    // stops there; the test's pointer is the input again.
    bool PlayUntil(AutoPlayer::Settings settings, const std::function<bool()>& done,
                   double seconds = 60) {
        std::ostringstream printed;
        bool held = false;
        {
            AutoPlayer player(runtime(), settings, printed);
            const double end = runtime().GetClock().GameTime() + seconds;
            while (!(held = done()) && runtime().GetClock().GameTime() < end) {
                player.Tick();
                Step();
            }
        }
        runtime().GetInput().SetSource(&pointer);
        return held;
    }
    bool PlayTo(StageState end, int blunder = 0) {
        return PlayUntil({.runs = 1, .blunder = blunder}, [end] {
            const Stage* stage = Stage::Instance.Get();
            return stage && stage->State() == end;
        });
    }

    ResultMoment& Moment() { return *Object("ResultMomentControl").GetComponent<ResultMoment>(); }
    FallenFade& Fade() { return *Object("FallenFade").GetComponent<FallenFade>(); }
    GameState State() { return GameController::Instance->State(); }

    engine::Vec2 PlayButton() {
        return Object("StartButton").GetComponent<engine::UiRect>()->ScreenRect().Center();
    }
    void Tap(engine::Vec2 at) {
        pointer.Press(at);
        Step();
        pointer.Release(at);
        Step();
    }
};

} // namespace game::testing
