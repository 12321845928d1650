#pragma once

#include "engine/random/Random.h"
#include "game/util/SubtractiveRandom.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace game {

// List helpers. None of them changes its input.
class ListExtentions {
public:
    ListExtentions() = delete;

    // A reproducible permutation for a non-zero seed (seed 0 draws a fresh one from the global
    // random source): every element in list order gets one key from a fresh SubtractiveRandom, and
    // the result is ordered by key, ties kept in list order. Saved seeds depend on this exact
    // procedure.
    template <class T> static std::vector<T> Shuffle(const std::vector<T>& elements, int seed) {
        SubtractiveRandom generator =
            seed != 0 ? SubtractiveRandom(seed) : SubtractiveRandom::Unseeded();
        std::vector<std::pair<int, std::size_t>> keyed;
        keyed.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            keyed.emplace_back(generator.Next(), i);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> result;
        result.reserve(elements.size());
        for (const auto& entry : keyed) {
            result.push_back(elements[entry.second]);
        }
        return result;
    }

    // Element n, or T{} when n is out of range.
    template <class T> static T Get(const std::vector<T>& elements, int n) {
        if (n < 0 || static_cast<std::size_t>(n) >= elements.size()) {
            return T{};
        }
        return elements[static_cast<std::size_t>(n)];
    }

    // A random element (engine::Random) after removing the first occurrence of each `except`
    // value, in order. T{} when the list is empty or nothing is left after the removals.
    template <class T, class... Except>
    static T RandomElement(const std::vector<T>& elements, const Except&... except) {
        if (elements.empty()) {
            return T{};
        }
        std::vector<T> candidates = elements;
        (RemoveFirst(candidates, except), ...);
        if (candidates.empty()) {
            return T{};
        }
        int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
        return candidates[static_cast<std::size_t>(index)];
    }

private:
    template <class T, class U> static void RemoveFirst(std::vector<T>& items, const U& value) {
        auto it = std::find(items.begin(), items.end(), value);
        if (it != items.end()) {
            items.erase(it);
        }
    }
};

} // namespace game
