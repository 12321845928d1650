/*
 * Turns relative resource names into files under one content root, and keeps templates and
 * settings in maps filled by code. A text load goes from LoadText through ReadText to Locate,
 * which checks the path before it touches the disk, and WholeFile then does the reading. The root
 * and both maps are function-local statics, built at first use, so registration during static
 * initialisation finds them ready.
 */
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

// The transparent std::less<> lets LoadTemplate search by string_view without building a string.
std::map<std::string, std::shared_ptr<Template>, std::less<>>& Templates() {
    static std::map<std::string, std::shared_ptr<Template>, std::less<>> templates;
    return templates;
}

} // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
}
const std::filesystem::path& Resources::ContentRoot() {
    return Root();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // `<=` lets a trailing slash be seen: for "a/" start becomes 2, the size, and the empty last
    // segment is refused. For "a/b" start ends at 4, past the size of 3.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path>
Resources::Locate(std::string_view path, std::span<const std::string_view> extensions) {
    if (!IsSafePath(path))
        return std::nullopt;
    const std::filesystem::path base = Root() / std::filesystem::path(std::string(path));
    std::vector<std::filesystem::path> candidates{base};
    for (std::string_view ext : extensions) {
        candidates.push_back(base);
        // += appends to the name as it is, so "Stage1.v2" becomes "Stage1.v2.json" and keeps its
        // own dot.
        candidates.back() += std::string(ext);
    }
    // stat only: it never opens what it looks at, so a FIFO cannot block here.
    std::optional<std::filesystem::path> other;
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        // With the error code a failed lookup does not throw; a name with nothing there is passed
        // over.
        const std::filesystem::file_status status = std::filesystem::status(candidate, ec);
        if (std::filesystem::is_regular_file(status))
            return candidate;
        if (!other && std::filesystem::exists(status))
            other = candidate;
    }
    return other;
}

WholeFile Resources::ReadText(std::string_view path, std::uintmax_t maxBytes) {
    static constexpr std::string_view kTextExtensions[] = {".json", ".txt"};
    auto file = Locate(path, kTextExtensions);
    if (!file) {
        WholeFile missing;
        missing.status = WholeFile::Status::Missing;
        missing.error = "no such file";
        return missing;
    }
    return WholeFile::Read(*file, maxBytes);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    WholeFile read = ReadText(path);
    if (read.Ok())
        return std::move(read.bytes);
    // Missing stays silent, and that includes an unsafe path, which ReadText reports the same way.
    if (read.status != WholeFile::Status::Missing)
        Log::Error("Cannot read resource \"" + std::string(path) + "\": " + read.error);
    return std::nullopt;
}

void Resources::RegisterTemplate(std::shared_ptr<Template> tmpl) {
    if (!tmpl)
        return;
    // The same name again replaces the earlier template; holders of the old pointer keep it alive.
    Templates()[tmpl->Name()] = std::move(tmpl);
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view name) {
    auto& all = Templates();
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

void Resources::Clear() {
    // The content root stays as set.
    Templates().clear();
    Settings().clear();
}

// The type in the key is what makes LoadSettings' cast from void sound: one name under two types
// gives two entries.
std::map<Resources::Key, std::shared_ptr<void>>& Resources::Settings() {
    static std::map<Key, std::shared_ptr<void>> settings;
    return settings;
}

} // namespace engine
