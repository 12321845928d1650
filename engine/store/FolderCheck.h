#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Whether the game can keep its saves in a folder, found by trying rather than by looking at
// modes: the folder is made if missing, a small file is created (O_EXCL, never through a link),
// written and removed in it, and the free space is read. Nothing here throws.
struct FolderCheck {
    // Less free space than this cannot hold the save's temporary file beside the save and its
    // backup, whole file system blocks each.
    static constexpr std::uint64_t kMinFreeBytes = 16 * 1024;

    bool ok = false;
    // Why it cannot be used, short enough to follow "cannot keep progress in <folder>: ":
    // "not a directory", "cannot be made: <reason>", "read-only", "no permission",
    // "no space left", "cannot be written: <reason>".
    std::string reason;

    static FolderCheck Run(const std::filesystem::path& folder);
};

} // namespace engine
