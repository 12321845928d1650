#pragma once

#include "engine/math/Vec3.h"
#include "game/level/PinList.h"
#include "game/presentation/LabelStack.h"

#include <vector>

namespace game {

class Hero;
class PinPoint;

// The world points that must stay in view for a level to read: every pin's body, what stands
// on it and its label, and the hero standing anywhere on each pin with its score over its head,
// with the labels stacked round it as the label layout stacks them (during a fight, say).
class LevelExtent {
public:
    LevelExtent() = delete;

    // The share by which the hero's figure may reach over its standing height while it moves.
    static constexpr float HeroHeadroom = 1.15f;
    // How far from a pin's centre the hero may stand on it or attack from it.
    static constexpr float HeroReach = 0.6f;
    // Half the width of a standing figure, at its scale.
    static constexpr float FigureHalfWidth = 0.32f;

    // Labels only from pin centres, as the old framing kept: for showing that it cuts labels.
    enum class Keep { Everything, PinCentres };

    // For a camera at `pose`, which decides how labels face it and stack. The hero stands
    // `heroFeet` over a pin's base; `standingOn` is the pin it stands on as the level starts,
    // whose number is the hero's (or about to be) and is left out.
    static std::vector<engine::Vec3> Points(const PinList& pins, const PinPoint* standingOn,
                                            float heroFeet, const Hero* hero, const ViewPose& pose,
                                            Keep keep = Keep::Everything);
    // The most digits the hero's score can reach on this level (all points taken, every
    // multiplier applied), for the room its label needs.
    static int MostScoreDigits(const PinList& pins, int heroScore);
};

} // namespace game
