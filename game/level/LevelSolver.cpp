/*
 * Decides whether a level record can be won, finds a winning order, counts such orders and replays
 * a given one. Every step of play goes through Attack, so the searches and Replay share one set of
 * rules. Solve and Measure first turn away records without a valid entry pin or with too many
 * pins, then play the entry pin from score 0 and pass the mask of taken pins and the hero's score
 * to a recursive search. WinSearch stops at the first win and remembers losing states; OrderCount
 * visits every branch and remembers a count per state. The 32-bit masks rely on that early pin
 * check, while Replay uses none and has no such limit.
 */
#include "game/level/LevelSolver.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace game {

namespace {

using Pins = std::vector<LevelModel::PinModel>;

// Keeps the low 32 bits, as the game's 32-bit scores do when they overflow.
int Wrap(std::int64_t value) {
    // 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

// The score passes through uint32_t first: a negative one widened directly would set all the upper
// bits and wipe out the mask. Taken 5 with hero -1 gives 0x00000005FFFFFFFF.
std::uint64_t Key(std::uint32_t taken, int hero) {
    return (static_cast<std::uint64_t>(taken) << 32) | static_cast<std::uint32_t>(hero);
}

// `pin` must be below 32, as a wider shift is undefined.
std::uint32_t Bit(std::size_t pin) {
    return std::uint32_t{1} << pin;
}

// Three pins give 8 - 1 = 7. A full set of 32 is handled apart because Bit(32) would shift by the
// whole width.
std::uint32_t AllTaken(std::size_t count) {
    return count == 32 ? ~std::uint32_t{0} : Bit(count) - 1;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    // Compares against the room left, so the sum is not formed when it would wrap.
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
    // The zero test guards the division.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

std::uint64_t SaturatingFactorial(std::size_t n) {
    std::uint64_t result = 1;
    // 0 and 1 both give 1; from 21 on the result sticks at the maximum, as 21! no longer fits 64
    // bits.
    for (std::uint64_t k = 2; k <= n; ++k)
        result = SaturatingMultiply(result, k);
    return result;
}

bool HasEntryPin(const LevelModel& model) {
    return model.FirstPinIndex >= 0 &&
           static_cast<std::size_t>(model.FirstPinIndex) < model.Pins.size();
}

// An empty result means the record may be searched. The entry pin is checked first, so a record
// without pins is NotPlayable.
std::optional<LevelSolver::Verdict> Unplayable(const LevelModel& model) {
    if (!HasEntryPin(model))
        return LevelSolver::Verdict::NotPlayable;
    if (model.Pins.size() > LevelSolver::MaxPins)
        return LevelSolver::Verdict::TooManyPins;
    return std::nullopt;
}

// True when no order of attacks can take the hero's score out of the 32-bit range: the score
// never exceeds the sum of all points times the product of all multipliers.
bool CannotOverflow(const Pins& pins) {
    // Doubles leave room for products far beyond 32 bits. Points on a multiplier pin are added
    // too, though Attack ignores them; that can only raise the bound. Points 5 and 10 with one
    // MultX2 of 0 points give 15 * 2 = 30.
    double bound = 0;
    double factor = 1;
    for (const auto& pin : pins) {
        bound += std::fabs(static_cast<double>(pin.Score));
        if (pin.Type == PinType::MultX2)
            factor *= 2;
        else if (pin.Type == PinType::MultX3)
            factor *= 3;
    }
    return bound * factor <= std::numeric_limits<int>::max();
}

// Pins of the same kind and points are interchangeable, so the searches take them in file
// order only: each pin's twin is the previous such pin (the entry pin, always taken first,
// is left out), and a pin may be taken once its twin is. Every order maps to exactly one such
// order by sorting the twins, so winning orders are those times the twins' permutations.
std::vector<std::uint32_t> TwinMasks(const Pins& pins, std::size_t entry) {
    std::vector<std::uint32_t> twin(pins.size(), 0);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (i == entry)
            continue;
        // Linking to the nearest twin is enough, since that one waits for its own. If pins 1, 3
        // and 6 are alike, 6 waits for 3 and 3 for 1.
        for (std::size_t j = i; j-- > 0;)
            if (j != entry && pins[j].Type == pins[i].Type && pins[j].Score == pins[i].Score) {
                twin[i] = Bit(j);
                break;
            }
    }
    return twin;
}

bool Available(const std::vector<std::uint32_t>& twins, std::uint32_t taken, std::size_t i) {
    return (taken & Bit(i)) == 0 && (taken & twins[i]) == twins[i];
}

// Depth-first search for a winning order. States known to lose are remembered.
class WinSearch {
public:
    WinSearch(const Pins& pins, std::size_t entry, std::size_t budget)
        : pins_(pins), budget_(budget), all_(AllTaken(pins.size())),
          neutralFirst_(CannotOverflow(pins)), twins_(TwinMasks(pins, entry)) {}

    // Start must have put the entry pin on the path. On success path_ is left holding the whole
    // winning order; on failure it is as it was on entry.
    bool Run(std::uint32_t taken, int hero) {
        if (path_.size() > longest_.size())
            longest_ = path_;
        if (taken == all_)
            return true;
        std::uint64_t key = Key(taken, hero);
        if (dead_.count(key) != 0)
            return false;
        // Past the budget, false means "not known" rather than "lost", so callers must ask
        // OverBudget before trusting it.
        if (dead_.size() >= budget_) {
            overBudget_ = true;
            return false;
        }
        // Taking a neutral pin of non-negative points first never hurts: every later attack
        // only gets easier with more points, and a multiplier then multiplies them too.
        // Without overflow the other orders need not be tried.
        if (neutralFirst_)
            for (std::size_t i = 0; i < pins_.size(); ++i)
                if (Available(twins_, taken, i) && pins_[i].Type == PinType::Neutral &&
                    pins_[i].Score >= 0)
                    return TryPin(taken, hero, i) || Fail(key);
        // When overflow is ruled out, this loop is reached only once no neutral pin of
        // non-negative points is left.
        for (std::size_t i = 0; i < pins_.size() && !overBudget_; ++i)
            if (Available(twins_, taken, i) && TryPin(taken, hero, i))
                return true;
        return Fail(key);
    }

    bool OverBudget() const { return overBudget_; }
    std::size_t States() const { return dead_.size(); }
    const std::vector<LevelSolver::Step>& Path() const { return path_; }
    const std::vector<LevelSolver::Step>& Longest() const { return longest_; }

    void Start(std::size_t entry, int hero) { path_.push_back({static_cast<int>(entry), hero}); }

private:
    bool TryPin(std::uint32_t taken, int hero, std::size_t i) {
        std::optional<int> next = LevelSolver::Attack(pins_[i].Type, pins_[i].Score, hero);
        if (!next)
            return false;
        // The step goes on before the recursion so that Run sees the full path, and comes off only
        // if that branch fails.
        path_.push_back({static_cast<int>(i), *next});
        if (Run(taken | Bit(i), *next))
            return true;
        path_.pop_back();
        return false;
    }

    // Once the budget is passed, a failure may come from a branch that was cut short, so it must
    // not be recorded as a loss.
    bool Fail(std::uint64_t key) {
        if (!overBudget_)
            dead_.insert(key);
        return false;
    }

    const Pins& pins_;
    std::size_t budget_;
    std::uint32_t all_;
    bool neutralFirst_;
    std::vector<std::uint32_t> twins_;
    bool overBudget_ = false;
    // The mask alone would not identify a state: from 0, +5 then x2 gives 10, while x2 then +5
    // gives 5.
    std::unordered_set<std::uint64_t> dead_;
    std::vector<LevelSolver::Step> path_;
    std::vector<LevelSolver::Step> longest_;
};

// Number of winning orders of the pins not yet taken, from each state, twins in file order.
class OrderCount {
public:
    OrderCount(const Pins& pins, const std::vector<std::uint32_t>& twins, std::size_t budget)
        : pins_(pins), budget_(budget), all_(AllTaken(pins.size())), twins_(twins) {}

    // Adds up the counts of each possible next pin; a finished level counts as one order. States
    // with no win are stored as 0, so they are not explored again.
    std::uint64_t Count(std::uint32_t taken, int hero) {
        if (taken == all_)
            return 1;
        std::uint64_t key = Key(taken, hero);
        if (auto it = memo_.find(key); it != memo_.end())
            return it->second;
        if (memo_.size() >= budget_) {
            overBudget_ = true;
            return 0;
        }
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < pins_.size() && !overBudget_; ++i) {
            if (!Available(twins_, taken, i))
                continue;
            if (std::optional<int> next = LevelSolver::Attack(pins_[i].Type, pins_[i].Score, hero))
                total = SaturatingAdd(total, Count(taken | Bit(i), *next));
        }
        // A total cut short by the budget is partial and would spoil later lookups.
        if (!overBudget_)
            memo_.emplace(key, total);
        return total;
    }

    bool OverBudget() const { return overBudget_; }
    std::size_t States() const { return memo_.size(); }

private:
    const Pins& pins_;
    std::size_t budget_;
    std::uint32_t all_;
    const std::vector<std::uint32_t>& twins_;
    bool overBudget_ = false;
    std::unordered_map<std::uint64_t, std::uint64_t> memo_;
};

} // namespace

// A tie loses: hero 5 against an enemy of 5 fails, while hero 6 is left with 1, or gets 11 from an
// EnemyAdd of 5. Sums are made in 64 bits, so they cannot overflow before Wrap.
std::optional<int> LevelSolver::Attack(PinType type, int points, int hero) {
    switch (type) {
    case PinType::Neutral:
        return Wrap(std::int64_t{hero} + points);
    case PinType::Enemy:
        if (hero <= points)
            return std::nullopt;
        return Wrap(std::int64_t{hero} - points);
    case PinType::EnemyAdd:
        if (hero <= points)
            return std::nullopt;
        return Wrap(std::int64_t{hero} + points);
    case PinType::MultX2:
        return Wrap(std::int64_t{hero} * 2);
    case PinType::MultX3:
        return Wrap(std::int64_t{hero} * 3);
    }
    // A kind the game does not know captures nothing.
    return std::nullopt;
}

LevelSolver::Solution LevelSolver::Solve(const LevelModel& model, std::size_t budget) {
    if (auto verdict = Unplayable(model))
        return {*verdict, {}};
    auto entry = static_cast<std::size_t>(model.FirstPinIndex);
    const auto& first = model.Pins[entry];
    // With 0 points, an enemy entry pin of zero or more points is lost at once.
    std::optional<int> start = Attack(first.Type, first.Score, 0);
    if (!start)
        return {Verdict::Unsolvable, {}};

    WinSearch search(model.Pins, entry, budget);
    search.Start(entry, *start);
    if (search.Run(Bit(entry), *start))
        return {Verdict::Solvable, search.Path(), search.States()};
    // Must come before the Unsolvable result, since Run also returns false when it gives up.
    if (search.OverBudget())
        return {Verdict::GaveUp, {}, budget};
    return {Verdict::Unsolvable, search.Longest(), search.States()};
}

LevelSolver::Forgiveness LevelSolver::Measure(const LevelModel& model, std::size_t budget) {
    Forgiveness result;
    if (auto verdict = Unplayable(model)) {
        result.verdict = *verdict;
        return result;
    }
    auto entry = static_cast<std::size_t>(model.FirstPinIndex);
    const auto& pins = model.Pins;
    result.firstMoves = static_cast<int>(pins.size()) - 1;
    result.allOrders = SaturatingFactorial(pins.size() - 1);

    std::optional<int> start = Attack(pins[entry].Type, pins[entry].Score, 0);
    if (!start) {
        result.verdict = Verdict::Unsolvable;
        return result;
    }
    std::vector<std::uint32_t> twins = TwinMasks(pins, entry);
    // Each pin that leads a set of twins stands for the whole set, as a first move and in
    // the count of orders.
    std::vector<std::size_t> twinsLed(pins.size(), 1);
    std::uint64_t permutations = 1;
    // Walking backwards passes each tally down the chain to its leader: alike pins 1, 3 and 6 end
    // as 3, 0 and 0. Each mask holds one bit, so its trailing zeros are the twin's index.
    for (std::size_t i = pins.size(); i-- > 0;)
        if (twins[i] != 0) {
            auto previous = static_cast<std::size_t>(std::countr_zero(twins[i]));
            twinsLed[previous] += twinsLed[i];
            twinsLed[i] = 0;
        }
    for (std::size_t size : twinsLed)
        permutations = SaturatingMultiply(permutations, SaturatingFactorial(size));

    OrderCount counter(pins, twins, budget);
    std::uint32_t taken = Bit(entry);
    // A lone entry pin is already a win, and the loop below finds no first move to count.
    std::uint64_t canonical = pins.size() == 1 ? 1 : 0;
    // The first move is played here rather than inside Count, to tell which moves can win. One
    // counter serves them all, so states met under one are reused by the next.
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (!Available(twins, taken, i))
            continue;
        std::optional<int> next = Attack(pins[i].Type, pins[i].Score, *start);
        if (!next)
            continue;
        std::uint64_t wins = counter.Count(taken | Bit(i), *next);
        // Wins gathered so far are dropped, as a partial count would mislead.
        if (counter.OverBudget())
            return {Verdict::GaveUp, result.firstMoves, 0, 0, result.allOrders, budget};
        // With just the entry pin taken, only leaders are available, so this adds the whole set of
        // twins.
        if (wins > 0)
            result.winningFirstMoves += static_cast<int>(twinsLed[i]);
        canonical = SaturatingAdd(canonical, wins);
    }
    // Two file-order wins with three alike pins stand for 2 * 3! = 12 orders.
    result.winningOrders = SaturatingMultiply(canonical, permutations);
    result.states = counter.States();
    result.verdict = result.winningOrders > 0 ? Verdict::Solvable : Verdict::Unsolvable;
    return result;
}

std::optional<std::vector<LevelSolver::Step>> LevelSolver::Replay(const LevelModel& model,
                                                                  const std::vector<int>& order) {
    // HasEntryPin ensures there are pins, so once the sizes match, front() has an element to read.
    if (!HasEntryPin(model) || order.size() != model.Pins.size() ||
        order.front() != model.FirstPinIndex)
        return std::nullopt;
    std::vector<bool> seen(model.Pins.size(), false);
    std::vector<Step> steps;
    int hero = 0;
    for (int pin : order) {
        // The range is tested before `seen` is indexed. With equal sizes, no repeats means each
        // pin occurs exactly once.
        if (pin < 0 || static_cast<std::size_t>(pin) >= model.Pins.size() ||
            seen[static_cast<std::size_t>(pin)])
            return std::nullopt;
        seen[static_cast<std::size_t>(pin)] = true;
        const auto& pinModel = model.Pins[static_cast<std::size_t>(pin)];
        std::optional<int> next = Attack(pinModel.Type, pinModel.Score, hero);
        if (!next)
            return std::nullopt;
        hero = *next;
        steps.push_back({pin, hero});
    }
    return steps;
}

} // namespace game
