#pragma once

#include "game/level/LevelModel.h"

#include <string>
#include <string_view>

namespace game {

// Level files: loading them from the game's content, and the text form tools write.
class SaveHelper {
public:
    SaveHelper() = delete;

    static constexpr std::string_view LevelLoadFolderPath = "Stages/";
    static constexpr std::string_view LevelSaveFolderPath = "./Assets/Resources/Stages/";

    // The record in the text resource LevelLoadFolderPath + name; a new record every call.
    // Empty or blank text gives a default record. Logs "File loaded: <name>" once a
    // non-empty text is read.
    // Throws LevelLoadError for a name that is not a plain resource path, a missing resource
    // or a text that is not a level.
    template <class T> static T LoadObject(std::string_view name) {
        static_assert(sizeof(T) == 0, "SaveHelper::LoadObject reads LevelModel only");
        (void)name;
        return T{};
    }

    // Saving levels belongs to the editing tools; the game itself never writes a level, so
    // here this does nothing.
    static void SaveStage(const LevelModel& obj, std::string_view name);

    // For tools and tests. ParseLevel reads a level text as LoadObject does (`name` only
    // labels errors); ToJson writes the file format, and ParseLevel(ToJson(m)) == m.
    static LevelModel ParseLevel(std::string_view text, std::string_view name);
    static std::string ToJson(const LevelModel& model);
};

template <> LevelModel SaveHelper::LoadObject<LevelModel>(std::string_view name);

} // namespace game
