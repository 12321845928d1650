/*
 * Scores a level by playing it through once in a planned order, with e as the hero's running
 * value. The pins are first lined up kind by kind behind the entry pin; one pass then sets each
 * score from e and applies that pin's effect to e. The scores draw on one seeded generator, so
 * adding, dropping or reordering a draw changes what a saved seed gives.
 */
#include "game/level/BalanceSystem.h"

#include "game/util/ListExtentions.h"
#include "game/util/SubtractiveRandom.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

namespace {

using Pin = LevelModel::PinModel;

// Two's-complement 32-bit result of a wider computation.
int Wrap(std::int64_t value) {
    // The unsigned step keeps the low 32 bits: 2147483648 becomes -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

} // namespace

void BalanceSystem::RebalanceModel(LevelModel& model, int startScoreMin, int startScoreMax,
                                   int seed) {
    const int pinCount = static_cast<int>(model.Pins.size());
    if (model.FirstPinIndex < 0 || model.FirstPinIndex >= pinCount)
        throw std::out_of_range("RebalanceModel: FirstPinIndex " +
                                std::to_string(model.FirstPinIndex) + " is not an index of the " +
                                std::to_string(pinCount) + " pins");
    Pin* first = &model.Pins[static_cast<std::size_t>(model.FirstPinIndex)];

    // Solving order after the entry pin; the entry pin itself only leaves the neutral group.
    constexpr std::array order{PinType::Neutral, PinType::EnemyAdd, PinType::MultX3,
                               PinType::MultX2, PinType::Enemy};
    // These pointers into model.Pins hold because the vector is not resized here.
    std::vector<Pin*> sequence{first};
    int enemiesLeft = 0;
    for (PinType type : order) {
        std::vector<Pin*> group;
        for (Pin& pin : model.Pins)
            if (pin.Type == type && !(type == PinType::Neutral && &pin == first))
                group.push_back(&pin);
        if (type == PinType::Enemy)
            enemiesLeft = static_cast<int>(group.size());
        group = ListExtentions::Shuffle(group, 0);
        sequence.insert(sequence.end(), group.begin(), group.end());
    }

    SubtractiveRandom random(seed);
    int e = random.Next(startScoreMin, startScoreMax);
    first->Score = e;
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        Pin& pin = *sequence[i];
        switch (pin.Type) {
        case PinType::Neutral:
        case PinType::MultX2:
        case PinType::MultX3:
            pin.Score = 0;
            if (pin.Type != PinType::Neutral)
                e = Wrap(std::int64_t{e} * (pin.Type == PinType::MultX3 ? 3 : 2));
            break;
        case PinType::EnemyAdd:
            // At e 60 a draw of 4 scores the pin 56, and e grows to 116.
            pin.Score = Wrap(std::int64_t{e} - random.Next(1, 10));
            e = Wrap(std::int64_t{e} + pin.Score);
            break;
        case PinType::Enemy:
            // At e 60 with 3 enemies left the draw is below 60 / 3 - 1 = 19, so at least 42
            // remains for the other two.
            if (enemiesLeft == 1)
                pin.Score = Wrap(std::int64_t{e} - 1);
            else
                pin.Score = std::max(1, random.Next(1, e / enemiesLeft - 1));
            e = Wrap(std::int64_t{e} - pin.Score);
            --enemiesLeft;
            break;
        }
    }
}

} // namespace game
