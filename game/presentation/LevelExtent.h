#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace game {

class Hero;
class LevelLoader;

// The world points that must stay in view for a level to read: every pin's body, what stands
// on it and its label, and the hero standing on each pin with its score over its head (lifted
// over the pin's label, as during a fight). Labels face a camera turned by `cameraRotation`.
class LevelExtent {
public:
    LevelExtent() = delete;

    // Room between two labels, or a label and a figure, stacked one over the other, in ems of
    // the upper label: a little more than the label layout keeps, so its stacks fit.
    static constexpr float GapEms = 0.4f;
    // How far from a pin's centre the hero may stand on it or attack from it.
    static constexpr float HeroReach = 0.6f;
    // Half the width of a standing figure, at its scale.
    static constexpr float FigureHalfWidth = 0.32f;

    // Labels only from pin centres, as the old framing kept: for showing that it cuts labels.
    enum class Keep { Everything, PinCentres };

    static std::vector<engine::Vec3> Points(const LevelLoader& loader, const Hero* hero,
                                            engine::Quat cameraRotation,
                                            Keep keep = Keep::Everything);
    // The most digits the hero's score can reach on this level (all points taken, every
    // multiplier applied), for the room its label needs.
    static int MostScoreDigits(const LevelLoader& loader, int heroScore);
};

} // namespace game
