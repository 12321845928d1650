#pragma once

#include "engine/random/Random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

namespace game {

// The declared values of an enum, which C++ cannot list by itself. To make an enum usable with
// EnumExtentions, specialize this next to the enum, listing every value once (any order):
//
//     enum class Fruit { Apple, Pear, Plum };
//     template <> struct EnumValues<Fruit> {
//         static constexpr std::array values{Fruit::Apple, Fruit::Pear, Fruit::Plum};
//     };
//
// Keep the list in step with the enum when values are added or removed.
template <class T> struct EnumValues;

class EnumExtentions {
public:
    EnumExtentions() = delete;

    // One of T's declared values, uniformly, indexed by engine::Random in ascending order of
    // value (so the draw does not depend on the order of the list).
    template <class T> static T RandomElement() {
        static_assert(std::is_enum_v<T>, "RandomElement needs an enum type");
        static constexpr auto sorted = Sorted<T>();
        static_assert(sorted.size() > 0, "EnumValues<T>::values is empty");
        int index = engine::Random::Range(0, static_cast<int>(sorted.size()));
        return sorted[static_cast<std::size_t>(index)];
    }

private:
    template <class T> static constexpr auto Sorted() {
        auto values = EnumValues<T>::values;
        std::sort(values.begin(), values.end(), [](T a, T b) {
            using U = std::underlying_type_t<T>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
        return values;
    }
};

} // namespace game
