/*
 * Forwards a score and its duration to UIHelper::Print for one text.
 */
#include "game/level/ScoreVisualOne.h"

#include "game/ui/UIHelper.h"

namespace game {

void ScoreVisualOne::SetScore(int score, float time) {
    UIHelper::Print(_text, score, time);
}

} // namespace game
