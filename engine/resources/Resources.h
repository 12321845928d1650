#pragma once

#include "engine/core/Template.h"
#include "engine/file/FileLimits.h"
#include "engine/file/WholeFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Resources by path. Text and files come from the content folder ("Stages/Stage1" finds
// content/Stages/Stage1.json); templates and settings are registered by name in code.
// Paths are relative and may not climb out of the content folder.
class Resources {
public:
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();

    // True for a relative path of plain segments: no "..", no root, no backslash, not empty.
    static bool IsSafePath(std::string_view path);

    // The file for `path`, trying the path as given and then with each extension: the first
    // regular file, else the first name anything else stands at (a folder, a FIFO), so that
    // its reader can say what is wrong with it instead of calling it missing.
    static std::optional<std::filesystem::path>
    Locate(std::string_view path, std::span<const std::string_view> extensions);

    // The bytes of content/<path>(.json|.txt) through WholeFile, so at most `maxBytes` and only
    // from a regular file. Missing when nothing stands at the name or it is not a safe path.
    static WholeFile ReadText(std::string_view path,
                              std::uintmax_t maxBytes = FileLimits::kJsonBytes);
    // Its text; none when missing, unreadable or not a safe path, with the reason in the log
    // when something stands at the name but cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);

    static void RegisterTemplate(std::shared_ptr<Template> tmpl);
    static std::shared_ptr<Template> LoadTemplate(std::string_view name);

    template <class T> static void RegisterSettings(std::string name, std::shared_ptr<T> settings) {
        Settings()[Key{std::move(name), typeid(T)}] = std::move(settings);
    }
    template <class T> static std::shared_ptr<T> LoadSettings(std::string_view name) {
        auto& all = Settings();
        auto it = all.find(Key{std::string(name), typeid(T)});
        return it == all.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // Forgets every registration (tests start from a clean slate).
    static void Clear();

private:
    struct Key {
        std::string name;
        std::type_index type;
        bool operator<(const Key& o) const {
            return name != o.name ? name < o.name : type < o.type;
        }
    };
    static std::map<Key, std::shared_ptr<void>>& Settings();
};

} // namespace engine
