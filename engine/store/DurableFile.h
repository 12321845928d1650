#pragma once

#include "engine/store/SaveProblem.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The file operations a crash-safe save is built from. Each reports failure through its
// return value and a readable reason in `error` (and, where asked, what it means for the
// player in `problem`); none throws.
class DurableFile {
public:
    // Failed: the file could not be read now (an I/O error, no descriptors left, ...); it may
    // be fine. Invalid: what is there cannot be a store file (not a regular file, too large).
    enum class ReadStatus { Ok, Missing, Failed, Invalid };

    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::string text;
        std::string error;
    };

    static ReadResult Read(const std::filesystem::path& file);

    // Makes `file` afresh, writes `text` and waits until the device has it. Whatever was at
    // the name goes first (a stale file, a symbolic link: the file a link points to is never
    // written), then the file is created exclusively, never through a link. A partly written
    // file is removed.
    static bool Write(const std::filesystem::path& file, std::string_view text, std::string& error);
    static bool Write(const std::filesystem::path& file, std::string_view text, std::string& error,
                      SaveProblem& problem);

    // Atomically replaces `to` with `from`.
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error);
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error, SaveProblem& problem);

    // Gives the file `from` the extra name `to`; `to` must not exist.
    static bool Link(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& error);

    // Removing a file that does not exist succeeds.
    static bool Remove(const std::filesystem::path& file, std::string& error);

    static bool MakeFolder(const std::filesystem::path& folder, std::string& error);
    static bool MakeFolder(const std::filesystem::path& folder, std::string& error,
                           SaveProblem& problem);

    // Makes renames and new names inside `folder` survive a power cut, then tells the
    // persisted listener; false too when the listener could not keep the folder.
    static bool SyncFolder(const std::filesystem::path& folder, std::string& error);
    static bool SyncFolder(const std::filesystem::path& folder, std::string& error,
                           SaveProblem& problem);

    // Told the folder after each completed write into it: a SyncFolder that worked, a line
    // LineFile appended. Nobody by default. Where files live only in memory (the browser),
    // the platform copies the folder to lasting storage here, and returns false (with the
    // reason and the problem) when it could not. A call made while the listener runs is
    // dropped and counts as done, so it may write into the folder itself. Main thread only.
    using PersistedListener = std::function<bool(const std::filesystem::path& folder,
                                                 std::string& error, SaveProblem& problem)>;
    static void SetPersistedListener(PersistedListener listener);
    static bool FolderPersisted(const std::filesystem::path& folder, std::string& error,
                                SaveProblem& problem);
    // The same where the outcome changes nothing (an analytics line).
    static void FolderPersisted(const std::filesystem::path& folder);

    // An exclusive advisory lock on `file` (created if missing, never through a link; anything
    // but a regular file there is refused) while the object lives, so two processes sharing a
    // data folder never write the same temporary file at once. Locked() is false when the lock
    // could not be had; `error` says why.
    class Lock {
    public:
        Lock(const std::filesystem::path& file, std::string& error);
        Lock(const std::filesystem::path& file, std::string& error, SaveProblem& problem);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool Locked() const { return fd_ >= 0; }

    private:
        int fd_ = -1;
    };
};

} // namespace engine
