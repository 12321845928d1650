#pragma once

#include <filesystem>

namespace engine {

// Saved progress in the browser. The data folder lives in the in-memory file system, so it is
// kept in localStorage under one key, "pinbridge:" + folder ("pinbridge:/data"); see
// FolderMirror for the value and for what happens to damaged values. A write the storage
// refuses (full, switched off) fails the store's write, so the player is told. Web build only.
class BrowserStorage {
public:
    // Call once at startup, before the key-value store or analytics open `folder`: fills the
    // folder from the key, then copies the folder back into the key after every completed
    // write into it. A second call starts over on the given folder. Never throws.
    static void Restore(const std::filesystem::path& folder);

    // The key holds the folder as last written.
    static bool InStorage();
};

} // namespace engine
