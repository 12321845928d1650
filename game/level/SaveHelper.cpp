#include "game/level/SaveHelper.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/LevelJson.h"
#include "game/level/LevelLoadError.h"

namespace game {

template <> LevelModel SaveHelper::LoadObject<LevelModel>(std::string_view name) {
    const std::string path = std::string(LevelLoadFolderPath) + std::string(name);
    const std::string label = "Level \"" + std::string(name) + "\": ";
    // Refused before the lookup so that a bad name is not reported as a missing file.
    if (!engine::Resources::IsSafePath(path))
        throw LevelLoadError(label + "not a usable level name (\"" + path + "\")");
    // Read through the bounded reader: a file over the limit is refused by its size before a
    // byte is read, and a FIFO or a folder at the name by what it is, without blocking.
    engine::WholeFile read = engine::Resources::ReadText(path, LevelJson::kMaxBytes);
    if (read.status == engine::WholeFile::Status::Missing)
        throw LevelLoadError(label + "no level file \"" + path + "\"");
    if (!read.Ok())
        throw LevelLoadError(label + "the level file \"" + path +
                             "\" cannot be read: " + read.error);
    const std::string& text = read.bytes;
    // An empty file is a level with nothing in it yet, not a load worth reporting.
    if (text.empty())
        return LevelModel{};
    LevelModel model = LevelJson::Parse(text, name);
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
