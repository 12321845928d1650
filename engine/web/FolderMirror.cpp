/*
 * Copies a folder to and from one text value in a TextStorage. Restore reads the value, decodes it
 * and writes its files; Attach then routes completed DurableFile writes to Persist, which encodes
 * the folder and sets the key. Restore belongs before Attach, since a Persist set off by its own
 * writes would see a half-filled folder. What Restore found steers Persist: holding_ forbids
 * writing the key, damagedValue_ has to be kept elsewhere first, and lastStored_ with inStorage_
 * lets an unchanged folder skip the write.
 */
#include "engine/web/FolderMirror.h"

#include "engine/log/Log.h"
#include "engine/store/DurableFile.h"

#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr const char* kKeyPrefix = "pinbridge:";
constexpr int kMaxDamagedKeys = 1000;

std::string Prefix() {
    return "FolderMirror: ";
}

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// What a refused Set means: browsers name a full storage "QuotaExceededError" (older Firefox
// "NS_ERROR_DOM_QUOTA_REACHED"); anything else (storage switched off, a security error) is a
// browser that does not let the page save.
SaveProblem StorageProblem(const std::string& error) {
    // Looks for the name anywhere in the text, so an error that wraps it in a longer message still
    // counts as full storage.
    for (const char* full : {"QuotaExceededError", "NS_ERROR_DOM_QUOTA_REACHED"})
        if (error.find(full) != std::string::npos)
            return SaveProblem::BrowserStorageFull;
    return SaveProblem::BrowserRefused;
}

} // namespace

FolderMirror::FolderMirror(TextStorage& storage, std::filesystem::path folder,
                           SnapshotLimits limits)
    : storage_(storage), folder_(std::move(folder)), limits_(limits), key_(KeyFor(folder_)) {}

FolderMirror::~FolderMirror() {
    Detach();
}

// An empty folder counts as ".", and a path that cannot be made absolute is used as given.
// Normalising gives "/data/../data/x" and "/data/x" the same key. The root "/" has no relative
// part, so it is not shortened to its parent. The listener set in Attach compares these keys to
// recognise its folder, so both sides have to go through here.
std::string FolderMirror::KeyFor(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path path = folder.empty() ? std::filesystem::path(".") : folder;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    path = (ec ? path : absolute).lexically_normal();
    // "/data/" and "/data" are one folder.
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return kKeyPrefix + path.generic_string();
}

void FolderMirror::Restore() {
    holding_ = false;
    inStorage_ = false;
    failing_ = false;
    damagedValue_.reset();
    lastStored_.clear();

    std::string value;
    std::string error;
    switch (storage_.Get(key_, value, error)) {
    case TextStorage::GetStatus::Missing:
        return; // first run: nothing stored yet
    case TextStorage::GetStatus::Failed:
        holding_ = true;
        Log::Error(Prefix() + "cannot read " + Quoted(key_) + ": " + error +
                   "; the game starts from its defaults, and this session's progress is not "
                   "stored, so what the key holds stays as it is");
        return;
    case TextStorage::GetStatus::Found:
        break;
    }

    FolderSnapshot::Decoded decoded = FolderSnapshot::Decode(value, limits_);
    if (!decoded.ok) {
        // The raw text is held in memory before any attempt to move it, so if the storage refuses
        // the copy now, Persist still has it to try again.
        damagedValue_ = std::move(value);
        std::string aside;
        if (KeepDamagedValue(aside, error)) {
            Log::Error(Prefix() + Quoted(key_) + " is damaged (" + decoded.error +
                       "); it is kept as " + Quoted(aside) +
                       " and the game starts from its defaults");
        } else {
            failing_ = true; // said here; Persist retries quietly
            Log::Error(Prefix() + Quoted(key_) + " is damaged (" + decoded.error +
                       ") and could not be kept aside" +
                       (aside.empty() ? "" : " as " + Quoted(aside)) + ": " + error +
                       "; the game starts from its defaults, and " + Quoted(key_) +
                       " is not written until the damaged value is kept");
        }
        return;
    }

    if (!DurableFile::MakeFolder(folder_, error)) {
        holding_ = true;
        Log::Error(Prefix() + "cannot restore " + Quoted(key_) + " into " + folder_.string() +
                   ": " + error +
                   "; this session's progress is not stored, so the key keeps "
                   "what it holds");
        return;
    }
    for (const SnapshotFile& file : decoded.files) {
        // Setting holding_ matters once some files are out: if the first of three is written and
        // the second fails, a later Persist would otherwise store a folder of one file over a
        // value that holds three.
        if (!DurableFile::Write(folder_ / file.name, file.text, error)) {
            holding_ = true;
            Log::Error(Prefix() + "cannot restore " + file.name + " from " + Quoted(key_) +
                       " into " + folder_.string() + ": " + error +
                       "; this session's progress is not stored, so the key keeps what it holds");
            return;
        }
    }
    // Remembered as read, so a Persist that encodes the folder to this same text needs no Set.
    lastStored_ = std::move(value);
    inStorage_ = true;
}

void FolderMirror::Attach() {
    // The listener captures a bare this, which is why the destructor detaches. It answers true for
    // writes into other folders, so that only a failed copy of this folder makes a store write
    // count as failed.
    DurableFile::SetPersistedListener(
        [this](const std::filesystem::path& folder, std::string& error, SaveProblem& problem) {
            return KeyFor(folder) != key_ || Persist(error, problem);
        });
    attached_ = true;
}

void FolderMirror::Detach() {
    // A mirror that never attached must not clear the process-wide listener, which may belong to
    // another one.
    if (!attached_)
        return;
    DurableFile::SetPersistedListener(nullptr);
    attached_ = false;
}

// Gives the first damaged key that is Missing: with .damaged and .damaged.2 taken, that is
// .damaged.3. A Failed read ends the search, because that key may hold an earlier damaged value
// that a Set would overwrite. On nullopt, error says why.
std::optional<std::string> FolderMirror::FreeDamagedKey(std::string& error) {
    for (int n = 1; n <= kMaxDamagedKeys; ++n) {
        std::string candidate = key_ + ".damaged";
        if (n > 1)
            candidate += "." + std::to_string(n);
        std::string ignored;
        switch (storage_.Get(candidate, ignored, error)) {
        case TextStorage::GetStatus::Missing:
            return candidate;
        case TextStorage::GetStatus::Failed:
            return std::nullopt;
        case TextStorage::GetStatus::Found:
            break;
        }
    }
    error = "every damaged key up to .damaged." + std::to_string(kMaxDamagedKeys) + " is taken";
    return std::nullopt;
}

// Callers pass an empty aside. It is filled in before the Set, so after a failure an empty aside
// means no key was found, and a name means the copy to that key was refused.
bool FolderMirror::KeepDamagedValue(std::string& aside, std::string& error) {
    std::optional<std::string> free = FreeDamagedKey(error);
    if (!free)
        return false;
    aside = *free;
    // Copy first, remove second: stopping between the two leaves the damaged text stored twice
    // rather than lost. A failed Remove still counts as success, because the copy exists and the
    // main key may now be overwritten.
    if (!storage_.Set(aside, *damagedValue_, error))
        return false;
    damagedValue_.reset();
    // Kept; the damaged text must not be found again at the next start.
    std::string removeError;
    if (!storage_.Remove(key_, removeError))
        Log::Warning(Prefix() + "could not remove the damaged " + Quoted(key_) + ": " +
                     removeError + "; the next change replaces it");
    return true;
}

void FolderMirror::MoveDamagedFiles() {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path file = it->path();
        const std::string name = file.filename().string();
        std::error_code statusError;
        if (!FolderSnapshot::IsDamaged(name) || !it->is_regular_file(statusError))
            continue;
        DurableFile::ReadResult read = DurableFile::Read(file);
        if (read.status != DurableFile::ReadStatus::Ok)
            continue; // a missing file needs nothing; a failed read is retried next time
        // Wrapped as a snapshot of one file, so the new key keeps the file's name along with its
        // text.
        FolderSnapshot::Encoded encoded = FolderSnapshot::EncodeFiles({{name, read.text}}, limits_);
        std::string error = encoded.error;
        std::optional<std::string> aside;
        if (encoded.ok)
            aside = FreeDamagedKey(error);
        // The file is removed only after its copy is stored. Erasing the reported mark lets a
        // later damaged file of the same name be warned about afresh.
        if (aside && storage_.Set(*aside, encoded.text, error)) {
            std::string ignored;
            DurableFile::Remove(file, ignored);
            reported_.erase("damaged " + name);
            Log::Info(Prefix() + "moved the damaged " + name + " to " + Quoted(*aside));
        } else if (reported_.insert("damaged " + name).second) {
            Log::Warning(Prefix() + "cannot move the damaged " + name + " to a key of its own: " +
                         error + "; it stays in " + folder_.string() + " and is tried again");
        }
    }
}

// One latch serves all causes: after the first message, a different failure stays out of the log
// too, until ReportSuccess clears it.
void FolderMirror::ReportFailure(const std::string& message) {
    if (failing_)
        return;
    failing_ = true;
    Log::Error(message);
}

void FolderMirror::ReportSuccess() {
    if (!failing_)
        return;
    failing_ = false;
    Log::Info(Prefix() + Quoted(key_) + " holds " + folder_.string() + " again");
}

bool FolderMirror::Persist() {
    std::string error;
    SaveProblem problem;
    return Persist(error, problem);
}

bool FolderMirror::Persist(std::string& error, SaveProblem& problem) {
    if (holding_) {
        error = Quoted(key_) + " could not be read at start, so it is not written";
        problem = SaveProblem::BrowserRefused;
        return false;
    }
    // Comes before anything that could write key_. If the copy still fails, the text stays in
    // damagedValue_ and the next call tries again.
    if (damagedValue_) {
        std::string aside;
        if (!KeepDamagedValue(aside, error)) {
            ReportFailure(Prefix() + "cannot keep the damaged value of " + Quoted(key_) +
                          " aside: " + error + "; the key is not written until it can be, and " +
                          "the game goes on with its values in memory");
            problem = StorageProblem(error);
            inStorage_ = false;
            return false;
        }
        Log::Info(Prefix() + "kept the damaged value of " + Quoted(key_) + " as " + Quoted(aside));
    }
    // Damaged files are moved out before Encode, which skips them and would leave them out of the
    // stored value. Trimming also comes first, so the folder's own line files shrink along with
    // the stored copy.
    MoveDamagedFiles();
    for (const std::string& uncut : FolderSnapshot::TrimLineFiles(folder_, limits_.lineFileCap))
        if (reported_.insert(uncut).second)
            Log::Warning(Prefix() + uncut);

    FolderSnapshot::Encoded encoded = FolderSnapshot::Encode(folder_, limits_);
    for (const std::string& warning : encoded.warnings)
        if (reported_.insert(warning).second)
            Log::Warning(Prefix() + folder_.string() + ": " + warning);
    // Reached when a file could not be read or the whole value is too large. The storage was not
    // asked, so the key keeps its last value and the problem is not put down to the browser.
    if (!encoded.ok) {
        ReportFailure(Prefix() + "cannot copy " + folder_.string() + " into " + Quoted(key_) +
                      ": " + encoded.error + "; the game goes on, and the next change tries again");
        error = encoded.error;
        problem = SaveProblem::Other;
        inStorage_ = false;
        return false;
    }
    // Equal text alone is not enough. After a failure lastStored_ still holds the older text, but
    // inStorage_ is false, so the next call goes on to Set and, when that works, to ReportSuccess.
    if (inStorage_ && encoded.text == lastStored_)
        return true;
    if (!storage_.Set(key_, encoded.text, error)) {
        ReportFailure(Prefix() + "cannot store " + folder_.string() + " in " + Quoted(key_) + ": " +
                      error + "; the game goes on with its values in memory, and the next " +
                      "change tries again");
        problem = StorageProblem(error);
        inStorage_ = false;
        return false;
    }
    lastStored_ = std::move(encoded.text);
    inStorage_ = true;
    ReportSuccess();
    return true;
}

} // namespace engine
