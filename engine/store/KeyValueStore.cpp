/*
 * Keeps typed values in a map in memory and mirrors the whole map to a JSON file. Getters read the
 * map alone; setters go through Change and Commit to Write, which takes the lock file, writes a
 * temporary file and renames it into place. Load judges the main file and leaves the verdict in
 * mainState_, which the next Write consults before it replaces anything. While saved_ is false
 * memory is ahead of the file, and setting even an unchanged value tries the write again.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/log/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/DurableFile.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

namespace {

constexpr const char* kDefaultFileName = "prefs.json";
constexpr std::size_t kMaxSkippedNamesLogged = 8;

std::string Prefix() {
    return "KeyValueStore: ";
}

// Appends to the full name instead of replacing the extension: prefs.json with ".bak" gives
// prefs.json.bak, in the same folder.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// A name for a damaged file that keeps earlier ones.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
    std::filesystem::path name = WithSuffix(file, ".damaged");
    std::error_code ec;
    // Tries .damaged, then .damaged.2, .damaged.3 and so on, stopping at .damaged.999. An error
    // from exists() counts as "not there" and ends the search too.
    for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
        name = WithSuffix(file, (".damaged." + std::to_string(n)).c_str());
    return name;
}

// The type is part of the value: int 1 and float 1.0 differ, so a Set that changes just the type
// is still written.
bool SameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index())
        return false;
    // Bitwise for floats, so -0 replaces 0 and a NaN is not written again and again.
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// The set of forbidden characters is given its length, 2, because a plain C string would end at
// the NUL and leave it out.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Bad: the content is damaged. Unreadable: the file could not be read just now, which says
// nothing about its content, so it must be neither set aside nor replaced.
enum class LoadKind { Missing, Bad, Unreadable, Ok };

// error is set for Bad and Unreadable; text, the raw file content, is set for Ok alone.
struct LoadAttempt {
    LoadKind kind = LoadKind::Missing;
    std::string error;
    std::string text;
    StoreParseResult parsed;
};

// Missing and Failed reads keep their own kinds; any other read status except Ok counts as damage,
// as does text that Parse rejects.
LoadAttempt TryLoad(const std::filesystem::path& file) {
    LoadAttempt attempt;
    DurableFile::ReadResult read = DurableFile::Read(file);
    if (read.status == DurableFile::ReadStatus::Missing)
        return attempt;
    if (read.status != DurableFile::ReadStatus::Ok) {
        attempt.kind =
            read.status == DurableFile::ReadStatus::Failed ? LoadKind::Unreadable : LoadKind::Bad;
        attempt.error = read.error;
        return attempt;
    }
    attempt.parsed = StoreFormat::Parse(read.text);
    if (!attempt.parsed.ok) {
        attempt.kind = LoadKind::Bad;
        attempt.error = attempt.parsed.error;
        return attempt;
    }
    attempt.kind = LoadKind::Ok;
    // Moved out after parsing, since Parse works on a view of this text.
    attempt.text = std::move(read.text);
    return attempt;
}

void LogSkipped(const std::filesystem::path& file, const std::vector<std::string>& skipped) {
    if (skipped.empty())
        return;
    std::string message = Prefix() + file.string() + ": ignored " + std::to_string(skipped.size()) +
                          " value(s) of the wrong type: ";
    // With ten skipped entries the message gives the count 10, the first eight names and then
    // "...".
    for (std::size_t i = 0; i < skipped.size() && i < kMaxSkippedNamesLogged; ++i)
        message += (i ? ", " : "") + skipped[i];
    if (skipped.size() > kMaxSkippedNamesLogged)
        message += ", ...";
    Log::Warning(message);
}

struct GlobalSlot {
    std::unique_ptr<KeyValueStore> store;
};

// The slot is built on first use and destroyed at program exit, when the store's destructor makes
// a last attempt at unsaved values.
GlobalSlot& GetGlobalSlot() {
    static GlobalSlot slot;
    return slot;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path folder, std::string fileName) {
    Open(std::move(folder), std::move(fileName));
}

// Covers values left in memory by a failed write. When all is saved, closing the store does not
// touch the disk.
KeyValueStore::~KeyValueStore() {
    if (!saved_)
        Write();
}

// Runs from the constructor and again from OpenGlobal on a live store, so it must set every path
// before Load reads them.
void KeyValueStore::Open(std::filesystem::path folder, std::string fileName) {
    // The file name comes from code, but it must never reach outside the folder.
    if (!IsPlainFileName(fileName)) {
        Log::Error(Prefix() + "\"" + fileName + "\" is not a plain file name; using " +
                   kDefaultFileName);
        fileName = kDefaultFileName;
    }
    folder_ = folder.empty() ? std::filesystem::path(".") : std::move(folder);
    file_ = folder_ / fileName;
    backup_ = WithSuffix(file_, ".bak");
    Load();
}

// Starts from a clean state because the store may have served another folder before. batchDepth_
// is left alone: Batch objects still alive will count it down.
void KeyValueStore::Load() {
    contents_ = {};
    savedText_.clear();
    mainState_ = FileState::Missing;
    backupDamaged_ = false;
    unsynced_.clear();
    saved_ = true;
    problem_ = SaveProblem::None;
    batchPending_ = false;

    // A good main file settles it, and the backup is not even read.
    LoadAttempt main = TryLoad(file_);
    if (main.kind == LoadKind::Ok) {
        contents_ = std::move(main.parsed.contents);
        savedText_ = std::move(main.text);
        mainState_ = FileState::Good;
        LogSkipped(file_, main.parsed.skipped);
        return;
    }
    // Read before the main file's state is reported, because a missing main file means a first run
    // just when the backup is missing too. With a backup present it is logged as a loss.
    LoadAttempt backup = TryLoad(backup_);
    if (main.kind == LoadKind::Bad) {
        mainState_ = FileState::Damaged;
        Log::Error(Prefix() + "cannot use " + file_.string() + ": " + main.error +
                   " (it will be kept as " + FreeDamagedName(file_).string() + ")");
    } else if (main.kind == LoadKind::Unreadable) {
        mainState_ = FileState::Unreadable;
        Log::Error(Prefix() + "cannot read " + file_.string() + " now: " + main.error +
                   "; it is left as it is, and changes wait in memory until it can be read");
    } else if (backup.kind == LoadKind::Missing) {
        return; // first run: nothing saved yet
    } else {
        Log::Error(Prefix() + file_.string() + " is missing");
    }

    if (backup.kind == LoadKind::Ok) {
        // mainState_ stays other than Good here, so the next Write does not make a new backup and
        // this one survives until the main file has been replaced.
        contents_ = std::move(backup.parsed.contents);
        Log::Warning(Prefix() + "loaded the backup " + backup_.string() + " in place of " +
                     file_.string());
        LogSkipped(backup_, backup.parsed.skipped);
    } else if (backup.kind == LoadKind::Bad) {
        // Tells Write to move the backup aside. An unreadable backup is not marked, as its content
        // may be fine.
        backupDamaged_ = true;
        Log::Error(Prefix() + "cannot use the backup " + backup_.string() +
                   " either: " + backup.error + "; starting with default values");
    } else if (backup.kind == LoadKind::Unreadable) {
        Log::Error(Prefix() + "cannot read the backup " + backup_.string() +
                   " either: " + backup.error + "; starting with default values");
    } else {
        Log::Error(Prefix() + "there is no backup " + backup_.string() +
                   "; starting with default values");
    }
}

// Write calls this with the lock held, so another process using this store cannot replace the file
// between the read and the rename. False means the file still cannot be read and must stay. If it
// turns out damaged or missing, contents_ is kept: the backup's values with the later changes
// already in them.
bool KeyValueStore::RereadMain() {
    LoadAttempt main = TryLoad(file_);
    switch (main.kind) {
    case LoadKind::Unreadable:
        return false;
    case LoadKind::Ok: {
        // The file holds the real progress: take it and replay what changed meanwhile.
        contents_ = std::move(main.parsed.contents);
        savedText_ = std::move(main.text);
        // Replayed in the order they were made: set a, DeleteAll, set b leaves b alone. If the
        // file has gold 5, the backup had gold 3 and lives was set to 2 meanwhile, the result is
        // gold 5 and lives 2.
        for (auto& change : unsynced_) {
            if (change.clearAll)
                contents_ = {};
            else if (change.value)
                contents_.entries[change.key] = *change.value;
            else
                contents_.entries.erase(change.key);
        }
        mainState_ = FileState::Good;
        Log::Info(Prefix() + "could read " + file_.string() + " again; changes made meanwhile " +
                  "are applied to it");
        break;
    }
    case LoadKind::Bad:
        mainState_ = FileState::Damaged;
        Log::Error(Prefix() + "cannot use " + file_.string() + ": " + main.error);
        break;
    case LoadKind::Missing:
        mainState_ = FileState::Missing;
        break;
    }
    unsynced_.clear();
    return true;
}

// Outside the Unreadable state nothing is recorded, since contents_ itself is then what gets
// written.
void KeyValueStore::Remember(std::string_view key, std::optional<StoreValue> value, bool clearAll) {
    if (mainState_ == FileState::Unreadable)
        unsynced_.push_back({std::string(key), std::move(value), clearAll});
}

// A failed rename is logged and does not stop the write that called this.
void KeyValueStore::SetAside(const std::filesystem::path& file) {
    std::filesystem::path aside = FreeDamagedName(file);
    std::string error;
    if (DurableFile::Rename(file, aside, error))
        Log::Info(Prefix() + "kept the damaged " + file.string() + " as " + aside.string());
    else
        Log::Warning(Prefix() + "could not keep the damaged " + file.string() + " aside: " + error);
}

// saved_ drops first and rises again at the very end, so every early return leaves the change
// marked as unsaved. The order matters: the new text is complete in the temporary file before the
// main file or the backup is touched.
bool KeyValueStore::Write() {
    saved_ = false;
    // Starts as Other, so a failure that comes from no system call, such as text that cannot be
    // serialised, still gives the player a reason.
    SaveProblem problem = SaveProblem::Other;
    auto fail = [this, &problem](const std::string& why) {
        // None would make Problem() return an empty text, which means that everything is saved.
        if (problem == SaveProblem::None)
            problem = SaveProblem::Other;
        problem_ = problem;
        // Every change retries: the same failure again says nothing new, so it is logged once.
        if (why != loggedFailure_) {
            loggedFailure_ = why;
            Log::Error(Prefix() + "could not save " + file_.string() + ": " + why +
                       "; the values stay in memory and every change retries");
        }
        return false;
    };

    // Serialised before any disk work, so contents that StoreFormat refuses leave the files as
    // they were.
    std::string text;
    try {
        text = StoreFormat::Write(contents_);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    std::string error;
    if (!DurableFile::MakeFolder(folder_, error, problem))
        return fail(error);
    // Another process on the same folder waits here rather than writing the same temp file.
    DurableFile::Lock lock(WithSuffix(file_, ".lock"), error, problem);
    if (!lock.Locked())
        return fail(error);
    if (mainState_ == FileState::Unreadable) {
        if (!RereadMain())
            return fail("it still cannot be read, so it is not replaced");
        try {
            // The text made above came from the backup's values; contents_ may now hold the main
            // file's, so it is made again.
            text = StoreFormat::Write(contents_);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }
    // Beside the target, so the rename stays within one folder and swaps the file in a single
    // step.
    const std::filesystem::path temp = WithSuffix(file_, ".tmp");
    if (!DurableFile::Write(temp, text, error, problem))
        return fail(temp.string() + ": " + error);

    // Damaged files go aside before anything could copy them over the backup.
    if (mainState_ == FileState::Damaged) {
        SetAside(file_);
        // Missing also skips the backup step below, so the .bak that may have supplied the current
        // values is not overwritten.
        mainState_ = FileState::Missing;
    }
    if (backupDamaged_) {
        SetAside(backup_);
        backupDamaged_ = false;
    }
    // The current main file is a good version: it becomes the backup. A hard link costs no
    // copy; where links are not supported the known text is written out instead.
    if (mainState_ == FileState::Good) {
        // A hard link cannot replace an existing name, so the link gets a temporary name and is
        // renamed over the old backup. There is no moment without a .bak if there was one.
        const std::filesystem::path backupTemp = WithSuffix(backup_, ".tmp");
        std::string linkError;
        // A temporary file left by an interrupted run would make the link fail, so it is removed
        // first. A backup that cannot be made is a warning, and the save goes on.
        bool ready = DurableFile::Remove(backupTemp, linkError) &&
                     (DurableFile::Link(file_, backupTemp, linkError) ||
                      DurableFile::Write(backupTemp, savedText_, linkError));
        if (!ready || !DurableFile::Rename(backupTemp, backup_, linkError))
            Log::Warning(Prefix() + "could not update the backup " + backup_.string() + ": " +
                         linkError);
    }
    // From here on readers of the file see the new version; until this succeeds an undamaged main
    // file keeps its old content.
    if (!DurableFile::Rename(temp, file_, error, problem)) {
        std::string ignored;
        DurableFile::Remove(temp, ignored);
        return fail(error);
    }
    // Recorded before the folder is synced: the rename has already happened, so the main file
    // holds this text even if the sync fails. saved_ then stays false and a later change writes
    // again.
    mainState_ = FileState::Good;
    savedText_ = std::move(text);
    if (!DurableFile::SyncFolder(folder_, error, problem))
        return fail(error);
    saved_ = true;
    loggedFailure_.clear();
    // problem_ still holds the last failure at this point, so the message appears once, after a
    // recovery, and not on ordinary saves.
    if (problem_ != SaveProblem::None) {
        problem_ = SaveProblem::None;
        Log::Info(Prefix() + "saved " + file_.string() + " again");
    }
    return true;
}

void KeyValueStore::Commit() {
    if (batchDepth_ > 0) {
        // Inside a Batch nothing is written yet, so Saved() is false until the outermost Batch has
        // written.
        saved_ = false;
        batchPending_ = true;
        return;
    }
    Write();
}

// Bad UTF-8 is refused before contents_ changes. Once inside, such a key or string would make
// StoreFormat::Write throw, and every later save would fail with it.
void KeyValueStore::Change(std::string_view key, StoreValue value) {
    if (!StoreFormat::IsValidUtf8(key)) {
        Log::Error(Prefix() + "refused a key of " + std::to_string(key.size()) +
                   " bytes that is not valid UTF-8");
        return;
    }
    if (const std::string* s = std::get_if<std::string>(&value);
        s && !StoreFormat::IsValidUtf8(*s)) {
        Log::Error(Prefix() + "refused a string for \"" + std::string(key) +
                   "\" that is not valid UTF-8");
        return;
    }
    auto it = contents_.entries.find(key);
    if (it != contents_.entries.end()) {
        // Setting 5 over a saved 5 costs no write. After a failed write the same call goes on to
        // Commit and so serves as a retry.
        if (saved_ && SameValue(it->second, value))
            return;
        // Passed as a copy, because the next statement moves the value into the map.
        Remember(key, value, false);
        it->second = std::move(value);
    } else {
        Remember(key, value, false);
        contents_.entries.emplace(std::string(key), std::move(value));
    }
    Commit();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return contents_.entries.find(key) != contents_.entries.end();
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = contents_.entries.find(key);
    if (it == contents_.entries.end())
        return defaultValue;
    // There is no conversion: a key stored with SetFloat gives the default here, even for 2.0.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = contents_.entries.find(key);
    if (it == contents_.entries.end())
        return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = contents_.entries.find(key);
    if (it == contents_.entries.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Change(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Change(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Change(key, std::string(value));
}

void KeyValueStore::DeleteKey(std::string_view key) {
    // A missing key is still committed while saved_ is false, which retries the earlier failed
    // write.
    auto it = contents_.entries.find(key);
    // While the main file cannot be read the key may still be in it, so the delete counts.
    if (it == contents_.entries.end() && saved_ && mainState_ != FileState::Unreadable)
        return;
    // An empty value stands for a deletion when the change is replayed.
    Remember(key, std::nullopt, false);
    if (it != contents_.entries.end())
        contents_.entries.erase(it);
    Commit();
}

void KeyValueStore::DeleteAll() {
    // Sections this build does not know count as content and are dropped as well.
    bool empty = contents_.entries.empty() && contents_.otherSections.empty();
    // An empty store still writes when the main file is damaged, to replace it, or unreadable,
    // since it may hold entries that must go.
    if (empty && saved_ && mainState_ != FileState::Damaged && mainState_ != FileState::Unreadable)
        return;
    Remember({}, std::nullopt, true);
    contents_ = {};
    Commit();
}

bool KeyValueStore::Saved() const {
    return saved_;
}

// Writes at once even inside a Batch. A pending change stays pending, so the Batch writes again
// when it ends.
bool KeyValueStore::Save() {
    return Write();
}

std::string KeyValueStore::Problem() const {
    return std::string(SaveProblemText(problem_));
}

// Keeps a reference, so the store must outlive the Batch.
KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) {
    ++store_.batchDepth_;
}

KeyValueStore::Batch::~Batch() {
    // With two nested Batches the inner end takes the depth from 2 to 1 and returns; the outer
    // takes it to 0 and writes once. If nothing changed, nothing is written.
    if (--store_.batchDepth_ > 0 || !store_.batchPending_)
        return;
    store_.batchPending_ = false;
    store_.Write();
}

const std::filesystem::path& KeyValueStore::FilePath() const {
    return file_;
}

// Opens the default folder on first use, unless OpenGlobal has already created the store
// elsewhere.
KeyValueStore& KeyValueStore::Global() {
    GlobalSlot& slot = GetGlobalSlot();
    if (!slot.store)
        slot.store = std::make_unique<KeyValueStore>(DataFolder::Get());
    return *slot.store;
}

void KeyValueStore::OpenGlobal(const std::filesystem::path& folder) {
    GlobalSlot& slot = GetGlobalSlot();
    if (!slot.store) {
        slot.store = std::make_unique<KeyValueStore>(folder);
        return;
    }
    KeyValueStore& store = *slot.store;
    // Values a failed write left only in memory get one more chance before they go.
    if (!store.saved_)
        store.Write();
    // The same object is opened again, not a new one, which keeps earlier references valid. The
    // current file name is kept and just the folder changes.
    store.Open(folder, store.file_.filename().string());
}

} // namespace engine
