#pragma once

#include "engine/store/SaveProblem.h"
#include "engine/web/FolderSnapshot.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace engine {

// Text values by key that outlast the process: the browser's localStorage in the web build.
class TextStorage {
public:
    // Failed: the storage could not be asked (switched off, refused); the key may be there.
    enum class GetStatus { Found, Missing, Failed };

    virtual ~TextStorage() = default;
    virtual GetStatus Get(const std::string& key, std::string& value, std::string& error) = 0;
    // False when the value was not stored (over the quota, ...); what was there stays.
    virtual bool Set(const std::string& key, const std::string& value, std::string& error) = 0;
    virtual bool Remove(const std::string& key, std::string& error) = 0;
};

// Keeps a folder whose files live only in memory in one value of a TextStorage, under the key
// "pinbridge:<folder>" (see FolderSnapshot for the value). Restore fills the folder at startup;
// after that, each completed write into the folder (DurableFile's persisted listener, once
// Attach()ed) copies it back. Nothing stored is ever dropped: a damaged value, and damaged
// files the key-value store sets aside in the folder, are moved to keys of their own
// ("<key>.damaged", then ".damaged.2", ...) before the main key is written again.
// Problems go to the log; a failure that repeats is written once, until it is over. A store
// write whose folder could not be kept here counts as failed, so the player is told.
// Nothing here throws except for lack of memory. Main thread only.
class FolderMirror {
public:
    FolderMirror(TextStorage& storage, std::filesystem::path folder, SnapshotLimits limits = {});
    ~FolderMirror();
    FolderMirror(const FolderMirror&) = delete;
    FolderMirror& operator=(const FolderMirror&) = delete;

    // "pinbridge:" and the folder made absolute: "pinbridge:/data".
    static std::string KeyFor(const std::filesystem::path& folder);
    const std::string& Key() const { return key_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Writes the stored files into the folder (replacing files of the same names), before
    // anything opens them. A value that cannot be decoded is reported, kept under a damaged
    // key, and the folder is left as it was, so the game starts from its defaults. When the
    // storage cannot be read, or the folder not written, the key is never written this
    // session, so what it holds survives.
    void Restore();

    // From now on every completed write into the folder calls Persist(). The listener is
    // process-wide: one mirror is attached at a time.
    void Attach();
    void Detach();

    // Copies the folder into the key now: damaged files go to keys of their own, line files
    // are cut to their last lines (in the folder too), and the rest is encoded and stored.
    // False when the key does not hold the folder afterwards, with the reason and what it
    // means for the player (a storage over its quota is full, one that throws or could not be
    // read at start does not allow saving); the next change tries again.
    bool Persist();
    bool Persist(std::string& error, SaveProblem& problem);

    // The key holds the folder as it was at the last Persist.
    bool InStorage() const { return inStorage_; }

private:
    void ReportFailure(const std::string& message);
    void ReportSuccess();
    std::optional<std::string> FreeDamagedKey(std::string& error);
    bool KeepDamagedValue(std::string& aside, std::string& error);
    void MoveDamagedFiles();

    TextStorage& storage_;
    std::filesystem::path folder_;
    SnapshotLimits limits_;
    std::string key_;
    // Set when the key must not be written this session.
    bool holding_ = false;
    // A damaged value read at Restore, still to be kept under a damaged key.
    std::optional<std::string> damagedValue_;
    bool attached_ = false;
    bool inStorage_ = false;
    bool failing_ = false;
    std::string lastStored_;
    // Warnings already written, so a problem that stays is reported once.
    std::set<std::string> reported_;
};

} // namespace engine
