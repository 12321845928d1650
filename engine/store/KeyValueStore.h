#pragma once

#include "engine/store/SaveProblem.h"
#include "engine/store/StoreFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Ints, floats and strings by key, kept in one JSON file. Every change rewrites the whole
// file through a temporary file and a rename, so a crash at any instant leaves either the
// old or the new version; the version before the last write is kept as <file>.bak.
// A damaged file is reported to the log, set aside as <file>.damaged and replaced by the
// backup (or by defaults). A file that cannot be read just now (an I/O error) is left alone:
// the backup's values are used and changes wait in memory until the file reads again, then
// they are applied to it. Writes take <file>.lock, so two processes sharing a folder take
// turns. A write that fails leaves a reason a player can read in Problem() until a write
// works again. Nothing here throws.
class KeyValueStore {
public:
    // Opens <folder>/<fileName>, creating nothing until the first write.
    explicit KeyValueStore(std::filesystem::path folder, std::string fileName = "prefs.json");
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A key that holds another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // A Set replaces the key whatever type it held. Keys and strings must be valid UTF-8;
    // anything else is refused with an error in the log.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // False while the file lacks a change because a write failed; the values stay in
    // memory and the next change (or Save) writes them all.
    bool Saved() const;
    // Writes the whole store now. Changes already save themselves; this is for retrying.
    bool Save();

    // Empty while everything is saved; after a failed write, why, for the player: "the disk is
    // full", "the data folder is read-only", ... (the system's own reason goes to the log).
    std::string Problem() const;
    // The same as a value, for a caller that looks every frame.
    SaveProblem ProblemKind() const { return problem_; }

    // Changes made while a Batch lives reach the file in one write when the outermost Batch
    // on the store ends, so a crash keeps all of them or none. Reads see them at once. A write
    // that fails then is like any failed write: the values stay and the next change retries.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    const std::filesystem::path& FilePath() const;

    // The game's store, in DataFolder::Get(). OpenGlobal() (re)opens it on another folder
    // (tests use temp folders); references to Global() stay valid.
    static KeyValueStore& Global();
    static void OpenGlobal(const std::filesystem::path& folder);

private:
    enum class FileState { Missing, Good, Damaged, Unreadable };
    // A change made while the main file could not be read, replayed once it can be.
    struct Unsynced {
        std::string key;
        std::optional<StoreValue> value; // none: deleted
        bool clearAll = false;
    };

    void Open(std::filesystem::path folder, std::string fileName);
    void Load();
    void Change(std::string_view key, StoreValue value);
    // Writes now, or when the outermost Batch ends.
    void Commit();
    bool Write();
    void SetAside(const std::filesystem::path& file);
    bool RereadMain();
    void Remember(std::string_view key, std::optional<StoreValue> value, bool clearAll);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path backup_;
    StoreContents contents_;
    // The main file's text as last read or written, while mainState_ is Good.
    std::string savedText_;
    FileState mainState_ = FileState::Missing;
    bool backupDamaged_ = false;
    bool saved_ = true;
    SaveProblem problem_ = SaveProblem::None;
    // The last failure written to the log, until a write works again.
    std::string loggedFailure_;
    int batchDepth_ = 0;
    bool batchPending_ = false;
    std::vector<Unsynced> unsynced_;
};

} // namespace engine
