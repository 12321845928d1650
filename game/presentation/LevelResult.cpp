/*
 * Turns a LevelResult into the texts shown after a level, with rich-text tags around the numbers
 * in the defeat lines.
 */
#include "game/presentation/LevelResult.h"

namespace game {

namespace {

// The tags go in as plain characters, so the label that shows the text must interpret rich text.
std::string Gold(const std::string& text) {
    return "<color=#FFD447><b>" + text + "</b></color>";
}

std::string CrownsLine(int crowns) {
    if (crowns <= 0)
        return "You carried no crowns.";
    // One crown has its own sentence because the verb changes with the noun.
    if (crowns == 1)
        return "Your " + Gold("1") + " crown is lost.";
    return "Your " + Gold(std::to_string(crowns)) + " crowns are lost.";
}

} // namespace

std::string ResultTitle(const LevelResult& result) {
    return result.outcome == LevelResult::Outcome::Won ? "Level complete!" : "Defeated!";
}

std::string ResultSubtitle(const LevelResult& result) {
    return "World " + std::to_string(result.world);
}

std::string CrownsGainedText(const LevelResult& result) {
    return result.crownsGained > 0 ? "+" + std::to_string(result.crownsGained) : "0";
}

std::string DefeatLines(const LevelResult& result) {
    // The outcome is not checked: for a won result these lines would be built from the loss
    // fields' defaults.
    return "The enemy (" + Gold(std::to_string(result.enemyPoints)) + ") holds this pin.\n" +
           CrownsLine(result.crownsLost) + "\nPress " + Gold("Play") + " to try again.";
}

} // namespace game
