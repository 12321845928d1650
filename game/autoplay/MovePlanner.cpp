#include "game/autoplay/MovePlanner.h"

#include "game/level/LevelModel.h"
#include "game/level/LevelSolver.h"

namespace game {

std::optional<int> MovePlanner::NextWinningMove(const std::vector<Target>& targets, int heroScore) {
    if (targets.empty())
        return std::nullopt;
    // The hero's pin stands in as a neutral entry pin worth the hero's score, so the solver's
    // hero, starting from 0, begins where the real one stands.
    LevelModel model;
    model.Pins.push_back({{}, PinType::Neutral, heroScore, false});
    for (const Target& target : targets)
        model.Pins.push_back({{}, target.type, target.points, false});
    model.FirstPinIndex = 0;
    const LevelSolver::Solution solution = LevelSolver::Solve(model);
    if (solution.verdict == LevelSolver::Verdict::Solvable && solution.steps.size() > 1)
        return solution.steps[1].pin - 1;
    return 0;
}

std::optional<int> MovePlanner::FirstUnbeatable(const std::vector<Target>& targets, int heroScore) {
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!LevelSolver::Attack(targets[i].type, targets[i].points, heroScore))
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace game
