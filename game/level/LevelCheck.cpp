/*
 * Turns a level record into problems a designer can read, each with an issue code, a pin index or
 * -1, and a sentence that says what to change. FindProblems runs the structural checks first and
 * then the camera, entry, pin and solver checks, which append to one shared list. The checks that
 * look up the entry pin run only after its index has been proved valid. FindRebalanceProblem
 * rescores copies of the level seed by seed and stops at the first one the solver does not call
 * solvable. Both word their solver reports through WhyUnsolved and WhyUnwinnable, which read pin
 * indices as positions in the model passed to them.
 */
#include "game/level/LevelCheck.h"

#include "game/level/BalanceSystem.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelSolver.h"
#include "game/level/PinType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

using Problem = LevelCheck::Problem;
using Issue = LevelCheck::Issue;

// Positions as a designer types them: 1.5, 16, -7.25.
std::string Num(float value) {
    char buffer[32];
    // Adding 0.0f turns -0 into 0, so no coordinate prints as "-0". %g keeps six significant
    // digits and drops trailing zeros, which fits easily in the 32 bytes.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value + 0.0f));
    return buffer;
}

std::string Vec(engine::Vec3 v) {
    return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")";
}

std::string PinName(int index) {
    return "Pin " + std::to_string(index);
}

std::string Kind(PinType type) {
    return std::string(PinTypeName(type));
}

// `index` must be a valid position in Pins; nothing here checks it.
std::string Described(const LevelModel& model, int index) {
    const auto& pin = model.Pins[static_cast<std::size_t>(index)];
    std::string text = "pin " + std::to_string(index) + " (" + Kind(pin.Type);
    // A multiplier's score has no effect in play, so printing it would mislead the reader.
    if (pin.Type != PinType::MultX2 && pin.Type != PinType::MultX3)
        text += " " + std::to_string(pin.Score);
    return text + ")";
}

std::vector<engine::Vec3> Positions(const LevelModel& model) {
    std::vector<engine::Vec3> points;
    for (const auto& pin : model.Pins)
        points.push_back(pin.P);
    return points;
}

// Needs a valid FirstPinIndex, which FindProblems establishes before the call. The two tests are
// independent, so one entry pin can yield both reports.
void CheckEntry(const LevelModel& model, std::vector<Problem>& out) {
    int entry = model.FirstPinIndex;
    const auto& pin = model.Pins[static_cast<std::size_t>(entry)];
    if (pin.Type != PinType::Neutral)
        out.push_back({Issue::EntryNotNeutral, entry,
                       PinName(entry) + ", the entry pin, is " + Kind(pin.Type) +
                           ": the hero reaches it with 0 points, so make it Neutral (Type 0) "
                           "or point FirstPinIndex at a Neutral pin near the front."});
    if (pin.IfHasCrown)
        out.push_back({Issue::EntryHasCrown, entry,
                       PinName(entry) +
                           ", the entry pin, carries a crown: the hero takes it while the rest "
                           "of the level is still hidden. Move the crown to an Enemy pin."});
}

// Does not look up the entry pin, so it also runs when FirstPinIndex is out of range. In that case
// no index equals FirstPinIndex, and the crown test below covers every pin.
void CheckPins(const LevelModel& model, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < model.Pins.size(); ++i) {
        const auto& pin = model.Pins[i];
        int index = static_cast<int>(i);
        bool multiplier = pin.Type == PinType::MultX2 || pin.Type == PinType::MultX3;
        // The multiplier test comes first, so a multiplier with Score -3 gets the multiplier
        // report alone: setting the score to 0 cures both faults.
        if (multiplier && pin.Score != 0)
            out.push_back({Issue::MultiplierScore, index,
                           PinName(index) + " is " + Kind(pin.Type) + " with Score " +
                               std::to_string(pin.Score) +
                               ": multipliers show no points and ignore them. Set its Score "
                               "to 0."});
        else if (pin.Score < 0)
            out.push_back({Issue::NegativeScore, index,
                           PinName(index) + " has Score " + std::to_string(pin.Score) +
                               ": scores cannot be negative. Use 0 or more."});
        // Only the enemy fight hands a crown to the hero's stack; anywhere else the crown is
        // counted without ever reaching the stack. The entry pin has a report of its own.
        if (pin.IfHasCrown && pin.Type != PinType::Enemy && index != model.FirstPinIndex)
            out.push_back({Issue::CrownNotOnEnemy, index,
                           PinName(index) + " is " + Kind(pin.Type) +
                               " and carries a crown, but only a won fight against an Enemy "
                               "pin puts a crown on the hero's stack. Move the crown to an Enemy "
                               "pin (Type 1), or make this pin an Enemy."});
        // The tolerance lets rounding noise through: y 0.0005 passes, y 0.01 is reported, and so
        // is y -0.01.
        if (std::fabs(pin.P.y) > 1e-3f)
            out.push_back({Issue::OffGround, index,
                           PinName(index) + " stands at y " + Num(pin.P.y) +
                               ": pins stand on the ground. Set its y to 0."});
        // Starting at i + 1 reports each pair once, under its lower index, and never compares a
        // pin with itself. Three pins that all crowd each other give three problems.
        for (std::size_t j = i + 1; j < model.Pins.size(); ++j) {
            // The distance includes y, so a pin off the ground can be far enough from one directly
            // below it. The message rounds it to hundredths: 1.2345 shows as 1.23.
            float apart = engine::Vec3::Distance(pin.P, model.Pins[j].P);
            if (apart < LevelCheck::MinPinSpacing)
                out.push_back({Issue::PinsTooClose, index,
                               PinName(index) + " and pin " + std::to_string(j) + " are " +
                                   Num(std::round(apart * 100.0f) / 100.0f) +
                                   " units apart, so their bodies overlap. Move them at least " +
                                   Num(LevelCheck::MinPinSpacing) + " units apart."});
        }
    }
}

void CheckView(const LevelModel& model, std::vector<Problem>& out) {
    engine::Vec3 entry = model.Pins[static_cast<std::size_t>(model.FirstPinIndex)].P;
    std::vector<engine::Vec3> points = Positions(model);
    // Worked out before any test because both reports below quote it. FitShift aims for a margin
    // of 0.08 + 0.04 = 0.12 while IsInView checks 0.08 by default, so a shift that meets the wider
    // margin also passes this check.
    std::string fit = Vec(LevelCamera::FitShift(points, entry));
    if (!model.CameraShift) {
        out.push_back({Issue::NoCameraShift, -1,
                       "There is no CameraShift, so the camera has nowhere to frame the level "
                       "from. Add one: " +
                           fit + " frames every pin."});
        // Without a shift there is no view to test the pins against, and the dereference below
        // needs a value.
        return;
    }
    engine::Vec3 shift = *model.CameraShift;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!LevelCamera::IsInView(entry + shift, points[i]))
            out.push_back({Issue::OutOfView, static_cast<int>(i),
                           PinName(static_cast<int>(i)) + " at " + Vec(points[i]) +
                               " is outside the camera's view from CameraShift " + Vec(shift) +
                               ". Move it toward the others, or set CameraShift to " + fit +
                               ", which frames every pin."});
}

// Why no order wins, from the solver's longest run: how far the hero gets and which pins then
// beat it.
std::string WhyUnwinnable(const LevelModel& model, const LevelSolver::Solution& solution) {
    // `solution.steps` must not be empty, since back() is read below, and its pins must index this
    // `model`. Callers handle the empty case themselves, and a solution found on a reordered level
    // has to be mapped back first.
    std::vector<bool> taken(model.Pins.size(), false);
    std::string run;
    for (const auto& step : solution.steps) {
        taken[static_cast<std::size_t>(step.pin)] = true;
        run += (run.empty() ? "" : ", ") + std::to_string(step.pin);
    }
    // The pins the run never took, in the model's own order, each with its kind and score so the
    // designer sees what the hero was up against.
    std::string left;
    for (std::size_t i = 0; i < model.Pins.size(); ++i)
        if (!taken[i])
            left += (left.empty() ? "" : ", ") + Described(model, static_cast<int>(i));
    // A single step is the entry pin alone, so there is no run worth listing. With steps 0, 2, 1
    // the text reads "The longest run (pins 0, 2, 1) leaves the hero with ".
    std::string reach = solution.steps.size() == 1
                            ? "After the entry pin the hero has "
                            : "The longest run (pins " + run + ") leaves the hero with ";
    return reach + std::to_string(solution.steps.back().heroScore) +
           " points, and every pin left beats it: " + left + ".";
}

// Adds at most one problem: undecided, entry pin lost, or no winning order. FindProblems calls it
// only with a valid entry pin.
void CheckSolvable(const LevelModel& model, std::vector<Problem>& out) {
    LevelSolver::Solution solution = LevelSolver::Solve(model);
    // The reason is non-empty just for GaveUp and TooManyPins, so whatever is not GaveUp here is a
    // level with too many pins. An undecided search must not be reported as unwinnable.
    if (std::string why = LevelCheck::WhyUnsolved(model, solution); !why.empty()) {
        const bool gaveUp = solution.verdict == LevelSolver::Verdict::GaveUp;
        out.push_back({gaveUp ? Issue::SolverGaveUp : Issue::TooLargeToSolve, -1,
                       "The solver cannot tell whether the level can be won: " + why +
                           (gaveUp ? ". Fewer pins, or more pins of one kind and score, make "
                                     "the search shorter."
                                   : ". Remove pins until the check runs.")});
        return;
    }
    // Solvable and NotPlayable add nothing here.
    if (solution.verdict != LevelSolver::Verdict::Unsolvable)
        return;
    // No steps means the hero failed at the entry pin itself. This must be handled before
    // WhyUnwinnable, which reads the last step.
    if (solution.steps.empty()) {
        out.push_back({Issue::NotSolvable, model.FirstPinIndex,
                       "The level cannot be won: the hero loses the entry pin, " +
                           Described(model, model.FirstPinIndex) + ", with 0 points."});
        return;
    }
    out.push_back({Issue::NotSolvable, -1,
                   "No order of attacks wins with these scores. " + WhyUnwinnable(model, solution) +
                       " Lower those scores, or give the hero more points before them."});
}

// The same level with the entry pin first and the rest in the order the rescoring scores them:
// neutral, enemy-add, x3, x2, enemy, each kind by rising score. The solver tries pins in list
// order, so on a rescored level it wins along the first path it takes; the order changes only
// how long the search runs, never its verdict. `fileIndex` maps each pin back to its own index.
LevelModel InRescoringOrder(const LevelModel& model, std::vector<int>& fileIndex) {
    auto rank = [](PinType type) {
        switch (type) {
        case PinType::Neutral:
            return 0;
        case PinType::EnemyAdd:
            return 1;
        case PinType::MultX3:
            return 2;
        case PinType::MultX2:
            return 3;
        case PinType::Enemy:
            return 4;
        }
        // Reached only by a Type value outside the enumerators; such pins sort last.
        return 5;
    };
    fileIndex.resize(model.Pins.size());
    for (std::size_t i = 0; i < fileIndex.size(); ++i)
        fileIndex[i] = static_cast<int>(i);
    auto entry = fileIndex.begin() + model.FirstPinIndex;
    // Moves the entry pin to the front and keeps the others in order: with FirstPinIndex 2 of four
    // pins, 0 1 2 3 becomes 2 0 1 3.
    std::rotate(fileIndex.begin(), entry, entry + 1);
    // Sorting from the second element leaves the entry pin in front, which the FirstPinIndex of 0
    // set below relies on. The stable sort keeps pins of equal kind and score in file order, so
    // the result is repeatable.
    std::stable_sort(fileIndex.begin() + 1, fileIndex.end(), [&](int a, int b) {
        const auto& pa = model.Pins[static_cast<std::size_t>(a)];
        const auto& pb = model.Pins[static_cast<std::size_t>(b)];
        return rank(pa.Type) != rank(pb.Type) ? rank(pa.Type) < rank(pb.Type) : pa.Score < pb.Score;
    });
    // Copying the whole model carries over the fields other than the pins; the loop then
    // overwrites each pin from `model`, not from the copy, so no pin is lost midway.
    LevelModel ordered = model;
    for (std::size_t i = 0; i < fileIndex.size(); ++i)
        ordered.Pins[i] = model.Pins[static_cast<std::size_t>(fileIndex[i])];
    ordered.FirstPinIndex = 0;
    return ordered;
}

} // namespace

std::vector<Problem> LevelCheck::FindProblems(const LevelModel& model) {
    std::vector<Problem> out;
    // An empty level ends the check here. Every later step may assume at least one pin, including
    // the size() - 1 in the range message.
    if (model.Pins.empty()) {
        out.push_back(
            {Issue::NoPins, -1,
             "The level has no pins. Add the entry pin and at least one more to \"Pins\"."});
        return out;
    }
    // The entry pin is taken while the level is brought in, before play starts; after that
    // only another capture can end the level, so a lone entry pin leaves the player stuck.
    if (model.Pins.size() == 1)
        out.push_back({Issue::OnlyEntryPin, -1,
                       "The level has only one pin: the hero takes it on the way in, and then "
                       "there is nothing left to take, so the level never ends. Add at least "
                       "one more pin."});
    int enemies = 0;
    for (const auto& pin : model.Pins)
        enemies += pin.Type == PinType::Enemy;
    // The limit follows from the rescoring bound e / n - 1 at the lowest entry score, 50: 25
    // enemies give 50 / 25 - 1 = 1, while 26 give 50 / 26 - 1 = 0 in whole numbers.
    if (enemies > MaxEnemies)
        out.push_back({Issue::TooManyEnemies, -1,
                       "The level has " + std::to_string(enemies) +
                           " Enemy pins; the score rebalance of later levels handles at most " +
                           std::to_string(MaxEnemies) + ". Remove " +
                           std::to_string(enemies - MaxEnemies) + " or change their kind."});
    // The sign is tested first because a negative index cast to size_t becomes a huge number.
    bool entryValid = model.FirstPinIndex >= 0 &&
                      static_cast<std::size_t>(model.FirstPinIndex) < model.Pins.size();
    if (!entryValid) {
        out.push_back({Issue::EntryOutOfRange, -1,
                       "FirstPinIndex is " + std::to_string(model.FirstPinIndex) +
                           ", but the pins are numbered 0 to " +
                           std::to_string(model.Pins.size() - 1) +
                           ". Set it to the index of the Neutral pin the level starts from."});
    }
    // These index Pins by FirstPinIndex without a check of their own, as does the solver check
    // below. Pin checks that need no entry still run, so a bad index does not hide other problems.
    if (entryValid) {
        CheckView(model, out);
        CheckEntry(model, out);
    }
    CheckPins(model, out);
    if (entryValid)
        CheckSolvable(model, out);
    return out;
}

std::optional<Problem> LevelCheck::FindRebalanceProblem(const LevelModel& model, int seeds) {
    // Also covers an empty level, where even index 0 is out of range. RebalanceModel would throw
    // on such an index, and InRescoringOrder would rotate past the end.
    if (model.FirstPinIndex < 0 ||
        static_cast<std::size_t>(model.FirstPinIndex) >= model.Pins.size())
        return std::nullopt;
    const std::string last = std::to_string(seeds - 1);
    for (int seed = 0; seed < seeds; ++seed) {
        // A fresh copy for each seed keeps the seeds independent and leaves the caller's level
        // untouched.
        LevelModel rescored = model;
        // The set of scores for a seed is repeatable, but which pin of a kind gets which score is
        // shuffled on each call. Two runs that fail on the same seed may therefore name different
        // pins.
        BalanceSystem().RebalanceModel(rescored, BalanceSystem::GameStartScoreMin,
                                       BalanceSystem::GameStartScoreMax, seed);
        std::vector<int> fileIndex;
        LevelSolver::Solution solution = LevelSolver::Solve(InRescoringOrder(rescored, fileIndex));
        // Any other verdict counts as a failure, an undecided search included.
        if (solution.verdict == LevelSolver::Verdict::Solvable)
            continue;
        // The report names the pins by their own indices.
        for (LevelSolver::Step& step : solution.steps)
            step.pin = fileIndex[static_cast<std::size_t>(step.pin)];
        const std::string head = "Rescored from seed " + std::to_string(seed) + " (of 0 to " +
                                 last + ") as the game rescores levels from level number 11 on, ";
        std::string why;
        // The order of the cases matters: an undecided search is not a loss, and empty steps must
        // be caught before WhyUnwinnable reads the last one.
        if (std::string undecided = WhyUnsolved(rescored, solution); !undecided.empty())
            why = "the solver cannot tell whether the level can be won: " + undecided +
                  ". Remove pins.";
        else if (solution.steps.empty())
            why = "the level cannot be won: the hero loses the entry pin, " +
                  Described(rescored, rescored.FirstPinIndex) +
                  ", with 0 points. Make the entry pin Neutral (Type 0).";
        else
            why = "the level cannot be won. " + WhyUnwinnable(rescored, solution) +
                  " The rescoring keeps every pin's place, kind and crown, so change the kinds of "
                  "pins, not their scores.";
        return Problem{Issue::RebalancedNotSolvable, -1, head + why};
    }
    return std::nullopt;
}

std::string LevelCheck::WhyUndecided(LevelSolver::Verdict verdict, std::size_t pins,
                                     std::size_t states) {
    // Listing every verdict without a default lets a compiler warn when a new one is added and not
    // handled.
    switch (verdict) {
    case LevelSolver::Verdict::TooManyPins:
        return "the level has " + std::to_string(pins) + " pins, and the solver takes at most " +
               std::to_string(LevelSolver::MaxPins);
    case LevelSolver::Verdict::GaveUp:
        return "the search gave up after " + std::to_string(states) + " states";
    case LevelSolver::Verdict::Solvable:
    case LevelSolver::Verdict::Unsolvable:
    case LevelSolver::Verdict::NotPlayable:
        break;
    }
    // The empty string is the signal callers test for: the search did reach a verdict.
    return {};
}

std::string LevelCheck::WhyUnsolved(const LevelModel& model,
                                    const LevelSolver::Solution& solution) {
    std::string why = WhyUndecided(solution.verdict, model.Pins.size(), solution.states);
    // Only a search that gave up may have missed a win, so the TooManyPins reason stays as it is.
    if (solution.verdict == LevelSolver::Verdict::GaveUp)
        why += "; the level may still be winnable";
    return why;
}

} // namespace game
