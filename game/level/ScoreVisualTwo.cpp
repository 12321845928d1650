#include "game/level/ScoreVisualTwo.h"

#include "game/ui/UIHelper.h"

#include <cmath>

namespace game {

void ScoreVisualTwo::SetScore(int score, float time) {
    // Halves of a 32-bit int are exact in double, negative scores included.
    const double half = score * 0.5;
    UIHelper::Print(_text1, static_cast<int>(std::ceil(half)), time);
    UIHelper::Print(_text2, static_cast<int>(std::floor(half)), time);
}

} // namespace game
