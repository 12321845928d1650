#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class ScoresIncome;

// Places the score pop-ups: the pop-ups of one conversion rise from where its first crown
// turned into score (the hero's crown burst), side by side in `_lanes` lanes taken in turn
// (middle, right, left, ...), so a pop-up never covers the one before it. A run ends when no
// pop-up is left; the next starts where its crown is. Only the pop-ups' places change: their
// texts, sizes and fades are the income effect's own.
class ScorePopupLanes : public engine::Component {
public:
    engine::Handle<ScoresIncome> _income; // its node holds the pop-ups
    int _lanes = 3;
    float _laneSpacing = 300; // canvas units between two lanes
    float _riseSpeed = 260;   // canvas units per second
    float _lift = 40;         // canvas units above the crown's place where a run starts
    float _margin = 170;      // canvas units a lane keeps from the canvas's sides

    // The lane offset of the i-th pop-up of a run, in lanes: 0, 1, -1, 0, ...
    int LaneOf(int i) const;

protected:
    void OnAfterFrame() override;

private:
    struct Popup {
        engine::Handle<engine::Transform> node;
        engine::Vec2 start; // local position, canvas units
        float age = 0;
    };

    // Where a new run starts, in the pop-ups' parent's units; false when the crowns' place is
    // unknown or behind the camera (the pop-ups then keep the template's place).
    bool RunStart(engine::Vec2& start) const;
    bool Tracked(const engine::Transform& node) const;

    std::vector<Popup> popups_;
    engine::Vec2 runStart_{};
    bool runPlaced_ = false;
    int inRun_ = 0;
};

} // namespace game
