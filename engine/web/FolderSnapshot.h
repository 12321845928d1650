#pragma once

#include "engine/analytics/LineFile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Bounds on the one text value a folder is kept in. A browser gives a site about 5 MB, so
// files that only grow by lines are cut to their last lines; nothing else is ever cut.
struct SnapshotLimits {
    std::size_t maxTotalBytes = 16u << 20; // the whole value
    std::size_t maxFileBytes = 4u << 20;   // one file; a save file is refused over 4 MB anyway
    std::size_t maxFiles = 64;
    std::size_t lineFileCap = LineFile::kMaxBytes;
};

struct SnapshotFile {
    std::string name;
    std::string text;
};

// A folder's files as one JSON text, {"format":1,"files":{"<name>":"<text>",...}}, and back.
// Only the folder's own regular files are kept (no subfolders); names and texts are UTF-8.
class FolderSnapshot {
public:
    static constexpr int kFormat = 1;

    // Left out of a snapshot: locks, temporary files and damaged files set aside.
    static bool IsSkipped(std::string_view name);
    static bool IsDamaged(std::string_view name);
    // Records that only grow by whole lines (*.ndjson, *.txt): the only files that are cut.
    static bool IsLineFile(std::string_view name);
    // The longest tail of `text` of at most `cap` bytes that starts at the start of a line.
    static std::string_view LastLines(std::string_view text, std::size_t cap);

    struct Encoded {
        bool ok = false;
        std::string text;
        std::string error;
        // Files left out, each with the reason.
        std::vector<std::string> warnings;
    };
    // A missing folder is an empty snapshot. A file that cannot be read just now fails the
    // whole encode, so a value that lacks it never replaces one that has it. Files over the
    // limits, or not UTF-8, are left out with a warning. Never throws except for lack of memory.
    static Encoded Encode(const std::filesystem::path& folder, const SnapshotLimits& limits = {});
    // The files as given, in their order (names must differ).
    static Encoded EncodeFiles(const std::vector<SnapshotFile>& files,
                               const SnapshotLimits& limits = {});

    struct Decoded {
        bool ok = false;
        std::vector<SnapshotFile> files;
        std::string error;
    };
    // Refuses, with the reason, anything Encode would not write: text that is not JSON, another
    // shape or format number, an entry that is not a string, a name that is not a plain file
    // name, a value over the limits.
    static Decoded Decode(std::string_view text, const SnapshotLimits& limits = {});

    // Cuts each line file of the folder over `cap` bytes to its last lines, through a
    // temporary file and a rename. Returns what could not be cut.
    static std::vector<std::string> TrimLineFiles(const std::filesystem::path& folder,
                                                  std::size_t cap);
};

} // namespace engine
