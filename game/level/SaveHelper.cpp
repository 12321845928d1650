#include "game/level/SaveHelper.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/LevelJson.h"
#include "game/level/LevelLoadError.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace game {

template <> LevelModel SaveHelper::LoadObject<LevelModel>(std::string_view name) {
    const std::string path = std::string(LevelLoadFolderPath) + std::string(name);
    const std::string label = "Level \"" + std::string(name) + "\": ";
    // Refused before the lookup so that a bad name is not reported as a missing file.
    if (!engine::Resources::IsSafePath(path))
        throw LevelLoadError(label + "not a usable level name (\"" + path + "\")");
    // A file far too large for a level is refused by its size, before it is read into memory.
    static constexpr std::string_view kExtensions[] = {".json", ".txt"};
    if (auto file = engine::Resources::Locate(path, kExtensions)) {
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(*file, ec);
        if (!ec && bytes > LevelJson::kMaxBytes)
            throw LevelLoadError(label + "the file is over " +
                                 std::to_string(LevelJson::kMaxBytes) + " bytes (" +
                                 std::to_string(bytes) + ")");
    }
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text)
        throw LevelLoadError(label + "no level file \"" + path + "\"");
    // An empty file is a level with nothing in it yet, not a load worth reporting.
    if (text->empty())
        return LevelModel{};
    LevelModel model = LevelJson::Parse(*text, name);
    engine::Log::Info("File loaded: " + std::string(name));
    return model;
}

void SaveHelper::SaveStage(const LevelModel&, std::string_view) {}

LevelModel SaveHelper::ParseLevel(std::string_view text, std::string_view name) {
    return LevelJson::Parse(text, name);
}

std::string SaveHelper::ToJson(const LevelModel& model) {
    return LevelJson::Write(model);
}

} // namespace game
