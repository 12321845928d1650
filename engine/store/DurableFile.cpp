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

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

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
    int fd = OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", errno);
        return false;
    }
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? ErrnoText("write failed", errno) : "write failed: no progress";
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("fsync failed", errno);
        ok = false;
    }
    // close() can be where a deferred write error shows up.
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("close failed", errno);
        ok = false;
    }
    if (!ok)
        ::unlink(file.c_str());
    return ok;
}

bool DurableFile::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = ErrnoText("rename failed", errno);
        return false;
    }
    return true;
}

bool DurableFile::Link(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error) {
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = ErrnoText("link failed", errno);
        return false;
    }
    return true;
}

bool DurableFile::Remove(const std::filesystem::path& file, std::string& error) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText("cannot remove", errno);
        return false;
    }
    return true;
}

bool DurableFile::MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder: " + ec.message();
        return false;
    }
    return true;
}

bool DurableFile::SyncFolder(const std::filesystem::path& folder, std::string& error) {
    int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open the folder", errno);
        return false;
    }
    bool ok = true;
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = ErrnoText("folder fsync failed", errno);
        ok = false;
    }
    ::close(fd);
    if (ok)
        FolderPersisted(folder);
    return ok;
}

void DurableFile::SetPersistedListener(PersistedListener listener) {
    GetPersisted().listener = std::move(listener);
}

void DurableFile::FolderPersisted(const std::filesystem::path& folder) {
    Persisted& p = GetPersisted();
    if (!p.listener || p.running)
        return;
    p.running = true;
    // The write itself is done; a failing listener must not make it look failed.
    try {
        PersistedListener listener = p.listener; // it may replace itself
        listener(folder);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    p.running = false;
}

DurableFile::Lock::Lock(const std::filesystem::path& file, std::string& error) {
    fd_ = OpenRetrying(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = ErrnoText("cannot open the lock file", errno);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error = ErrnoText("cannot lock", errno);
        ::close(fd_);
        fd_ = -1;
    }
}

DurableFile::Lock::~Lock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

} // namespace engine
