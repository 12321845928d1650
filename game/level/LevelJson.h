#pragma once

#include "engine/file/FileLimits.h"
#include "game/level/LevelModel.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The level file format: one JSON object with StartScore, Pins, FirstPinIndex and CameraShift.
class LevelJson {
public:
    LevelJson() = delete;

    // Also refused: a text nested deeper than 64 levels or with over 100000 values.
    static constexpr std::size_t kMaxBytes = engine::FileLimits::kJsonBytes;
    static constexpr std::size_t kMaxPins = 1000;

    // The record the text describes. Keys match fields exactly or, failing that, ignoring
    // case; unknown keys are ignored; absent keys (and null Pins, CameraShift or P) keep the
    // defaults. Empty or blank text gives a default record. Playability is not checked here.
    // Throws LevelLoadError naming `name`, the place in the text or the field, and the value.
    static LevelModel Parse(std::string_view text, std::string_view name);

    // The text of `model` as the game's files hold it: 2-space indent, keys in file order,
    // kinds as integers, no CameraShift key when there is none. Every position reads back as
    // the same float. Throws std::invalid_argument for a record no file can hold (a position
    // that is not finite, a kind outside the declared ones).
    static std::string Write(const LevelModel& model);
};

} // namespace game
