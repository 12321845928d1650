/*
 * Wraps POSIX file calls so that a failure comes back as a false return or a status with readable
 * text, and the overloads without a SaveProblem forward to those that fill one in. To replace a
 * file durably, a caller uses Write on a temporary name, Rename onto the real one, then SyncFolder
 * on the folder: Write flushes the contents, the folder sync flushes the name. SyncFolder ends by
 * calling the persisted listener, held in one process-wide record with the flag that stops nested
 * calls. None of these steps takes a Lock itself; the caller holds one around them.
 */
#include "engine/store/DurableFile.h"

#include "engine/file/WholeFile.h"
#include "engine/log/Log.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

// Nothing the store writes comes near this; a bigger file is not ours.
constexpr std::uintmax_t kMaxReadBytes = 64 * 1024 * 1024;

std::string ErrnoText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// Always false, so a failing step can return it.
bool Fail(std::string& error, SaveProblem& problem, const char* what, int err) {
    // `err` is 0 when no system call set errno; the text then stands alone, without a strerror
    // part.
    error = err ? ErrnoText(what, err) : std::string(what);
    problem = SaveProblemFromErrno(err);
    return false;
}

// Gives the shorter Lock constructor something to bind its SaveProblem reference to, since a
// delegating constructor has no body yet to hold a local.
SaveProblem& IgnoredProblem() {
    static SaveProblem ignored;
    return ignored;
}

// A signal can interrupt open, so EINTR tries again. Any other failure returns -1 with errno still
// set for the caller to report. `mode` matters only with O_CREAT.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// `running` is true while the listener is being called, which is how a nested call is recognised.
struct Persisted {
    DurableFile::PersistedListener listener;
    bool running = false;
};

Persisted& GetPersisted() {
    static Persisted persisted;
    return persisted;
}

} // namespace

DurableFile::ReadResult DurableFile::Read(const std::filesystem::path& file) {
    WholeFile read = WholeFile::Read(file, kMaxReadBytes);
    ReadResult result;
    result.text = std::move(read.bytes);
    result.error = std::move(read.error);
    switch (read.status) {
    case WholeFile::Status::Ok:
        result.status = ReadStatus::Ok;
        break;
    case WholeFile::Status::Missing:
        result.status = ReadStatus::Missing;
        break;
    case WholeFile::Status::Failed:
        result.status = ReadStatus::Failed;
        break;
    case WholeFile::Status::Invalid:
        result.status = ReadStatus::Invalid;
        break;
    }
    return result;
}

bool DurableFile::Write(const std::filesystem::path& file, std::string_view text,
                        std::string& error) {
    SaveProblem ignored;
    return Write(file, text, error, ignored);
}

bool DurableFile::Write(const std::filesystem::path& file, std::string_view text,
                        std::string& error, SaveProblem& problem) {
    // A stale file or a link at the name goes first, so O_EXCL below finds the name free and
    // nothing is ever written through a link.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        return Fail(error, problem, "cannot remove what is at the name", errno);
    // Should another process take the name after the unlink, O_EXCL makes this fail with EEXIST
    // instead of writing into that file.
    int fd = OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, problem, "cannot create", errno);
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    // write may accept only part: with 10 bytes left and 4 taken, `data` moves on by 4 and 6
    // remain. Empty text skips the loop and still leaves a synced, empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes taken counts as a failure too, as retrying could loop forever.
        if (n <= 0) {
            if (n < 0)
                Fail(error, problem, "write failed", errno);
            else
                Fail(error, problem, "write failed: no progress", 0);
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Each later step reports only while `ok` holds, so `error` keeps the first reason. The close
    // still runs after a failure, because it comes first in its condition.
    if (ok && ::fsync(fd) != 0)
        ok = Fail(error, problem, "fsync failed", errno);
    // close() can be where a deferred write error shows up.
    if (::close(fd) != 0 && ok)
        ok = Fail(error, problem, "close failed", errno);
    if (!ok)
        ::unlink(file.c_str());
    return ok;
}

bool DurableFile::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) {
    SaveProblem ignored;
    return Rename(from, to, error, ignored);
}

bool DurableFile::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error, SaveProblem& problem) {
    // rename works only within one file system; across two it fails and `to` stays as it was.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(error, problem, "rename failed", errno);
    return true;
}

bool DurableFile::Link(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error) {
    // Unlike rename, link fails when `to` exists, so it never replaces a file.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = ErrnoText("link failed", errno);
        return false;
    }
    return true;
}

bool DurableFile::Remove(const std::filesystem::path& file, std::string& error) {
    // Only the name goes: a symbolic link is removed without touching its target, and data with
    // another hard link stays.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText("cannot remove", errno);
        return false;
    }
    return true;
}

bool DurableFile::MakeFolder(const std::filesystem::path& folder, std::string& error) {
    SaveProblem ignored;
    return MakeFolder(folder, error, ignored);
}

bool DurableFile::MakeFolder(const std::filesystem::path& folder, std::string& error,
                             SaveProblem& problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    // Makes missing parents as well. Its return value is also false when nothing needed making, so
    // only `ec` tells of failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder: " + ec.message();
        problem = SaveProblemFromErrno(ec.value());
        return false;
    }
    return true;
}

bool DurableFile::SyncFolder(const std::filesystem::path& folder, std::string& error) {
    SaveProblem ignored;
    return SyncFolder(folder, error, ignored);
}

bool DurableFile::SyncFolder(const std::filesystem::path& folder, std::string& error,
                             SaveProblem& problem) {
    int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, problem, "cannot open the folder", errno);
    bool ok = true;
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        ok = Fail(error, problem, "folder fsync failed", errno);
    ::close(fd);
    // After a failed sync the listener is not told; otherwise its answer decides the result.
    return ok && FolderPersisted(folder, error, problem);
}

void DurableFile::SetPersistedListener(PersistedListener listener) {
    GetPersisted().listener = std::move(listener);
}

bool DurableFile::FolderPersisted(const std::filesystem::path& folder, std::string& error,
                                  SaveProblem& problem) {
    Persisted& p = GetPersisted();
    if (!p.listener || p.running)
        return true;
    p.running = true;
    bool ok = true;
    // The copy is inside the try as well, so whatever throws, `running` is cleared below. Left
    // set, it would make every later call return true without telling the listener.
    try {
        PersistedListener listener = p.listener; // it may replace itself
        ok = listener(folder, error, problem);
    } catch (...) {
        // Only lack of memory: the folder is on disk, lasting storage did not get it.
        Log::Exception(std::current_exception());
        error = "copying the folder to lasting storage failed";
        problem = SaveProblem::Other;
        ok = false;
    }
    p.running = false;
    return ok;
}

void DurableFile::FolderPersisted(const std::filesystem::path& folder) {
    std::string error;
    SaveProblem problem;
    FolderPersisted(folder, error, problem);
}

DurableFile::Lock::Lock(const std::filesystem::path& file, std::string& error)
    : Lock(file, error, IgnoredProblem()) {}

DurableFile::Lock::Lock(const std::filesystem::path& file, std::string& error,
                        SaveProblem& problem) {
    // Non-blocking, so a FIFO at the name cannot hang the open; checked to be a file below.
    fd_ = OpenRetrying(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        Fail(error, problem, "cannot open the lock file", errno);
        return;
    }
    struct stat info {};
    int rc = ::fstat(fd_, &info);
    if (rc != 0)
        Fail(error, problem, "cannot look at the lock file", errno);
    else if (!S_ISREG(info.st_mode)) {
        error = "the lock file is not a regular file";
        problem = SaveProblem::InTheWay;
    }
    if (rc == 0 && S_ISREG(info.st_mode)) {
        do {
            // Waits for the current holder; O_NONBLOCK does not change that, LOCK_NB would. The
            // lock belongs to this open, so a second Lock on the same file in the same thread
            // would wait forever.
            rc = ::flock(fd_, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0)
            return;
        Fail(error, problem, "cannot lock", errno);
    }
    ::close(fd_);
    // Makes Locked() false and keeps the destructor from closing a descriptor number that may
    // since have been reused.
    fd_ = -1;
}

// The lock file stays on disk. Unlinking it would let one process lock a new file while another
// still waits on the old one.
DurableFile::Lock::~Lock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

} // namespace engine
