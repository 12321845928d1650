#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One game per data folder: an exclusive lock on <folder>/game.lock held while the object
// lives (the whole run), so a second game on the same folder is told at start instead of
// overwriting the first's progress. Apart from prefs.json.lock, which the store takes for each
// write. The lock file holds the process number of the game holding it, for the message.
class FolderLock {
public:
    static constexpr const char* kFileName = "game.lock";

    // Held: this process has the folder. Busy: another process holds it. Failed: the lock
    // file cannot be opened or locked (`error` says why).
    enum class Status { Held, Busy, Failed };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status GetStatus() const { return status_; }
    // Busy: the holder's process number when it wrote one, else 0.
    long Holder() const { return holder_; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    Status status_ = Status::Failed;
    long holder_ = 0;
    std::string error_;
    int fd_ = -1;
};

} // namespace engine
