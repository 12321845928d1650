// Level files (content/Stages/*.json): the reader must refuse bad text with LevelLoadError
// only, and a level it accepts must write out and read back as the same level.
#include "game/level/LevelJson.h"
#include "game/level/LevelLoadError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::LevelModel model;
    try {
        model = game::LevelJson::Parse(text, "fuzz");
    } catch (const game::LevelLoadError&) {
        return 0;
    }
    if (model.Pins.size() > game::LevelJson::kMaxPins)
        __builtin_trap();
    if (game::LevelJson::Parse(game::LevelJson::Write(model), "fuzz") != model)
        __builtin_trap();
    return 0;
}
