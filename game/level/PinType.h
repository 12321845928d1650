#pragma once

#include "game/util/EnumExtentions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The kind of a pin. The values are stored in level files: never renumber them.
enum class PinType : std::int32_t { Neutral = 0, Enemy = 1, MultX2 = 2, MultX3 = 3, EnemyAdd = 4 };

// Who holds a pin. A pin is conquered when the hero holds it, standing on it or not.
enum class PinOwnerType : std::int32_t { Foreign = 0, Hero = 1, HeroCurrent = 2 };

template <> struct EnumValues<PinType> {
    static constexpr std::array values{PinType::Neutral, PinType::Enemy, PinType::MultX2,
                                       PinType::MultX3, PinType::EnemyAdd};
};

template <> struct EnumValues<PinOwnerType> {
    static constexpr std::array values{PinOwnerType::Foreign, PinOwnerType::Hero,
                                       PinOwnerType::HeroCurrent};
};

// "Neutral", "Enemy", "MultX2", "MultX3", "EnemyAdd"; "?" for a value outside the enum.
constexpr std::string_view PinTypeName(PinType type) {
    switch (type) {
    case PinType::Neutral:
        return "Neutral";
    case PinType::Enemy:
        return "Enemy";
    case PinType::MultX2:
        return "MultX2";
    case PinType::MultX3:
        return "MultX3";
    case PinType::EnemyAdd:
        return "EnemyAdd";
    }
    return "?";
}

// The kind of the declared value `value`; none for any other number.
constexpr std::optional<PinType> PinTypeFromInt(std::int64_t value) {
    if (value < 0 || value > 4)
        return std::nullopt;
    return static_cast<PinType>(value);
}

} // namespace game
