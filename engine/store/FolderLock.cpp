/*
 * Takes an exclusive flock on one file in the folder at construction and keeps it by keeping the
 * descriptor open until destruction. The constructor tries once, without waiting, and leaves Held,
 * Busy or Failed behind; fd_ stays open for Held alone. The process number in the file decides
 * nothing: the winner writes it, the loser reads it for a message.
 */
#include "engine/store/FolderLock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// Reads the leading digits, so "4312\n" gives 4312; an empty file, other text or a negative number
// gives 0.
long ReadHolder(int fd) {
    char text[32] = {};
    ssize_t n;
    do {
        n = ::pread(fd, text, sizeof text - 1, 0);
    } while (n < 0 && errno == EINTR);
    long holder = 0;
    if (n > 0) {
        auto [end, ec] = std::from_chars(text, text + n, holder);
        if (ec != std::errc() || holder < 0)
            holder = 0;
    }
    return holder;
}

void WriteHolder(int fd) {
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Only for the message a second game gives: a failure here changes nothing else.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t n;
        do {
            n = ::pwrite(fd, text.data(), text.size(), 0);
        } while (n < 0 && errno == EINTR);
    }
}

} // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
    // Without blocking, and never through a link: a FIFO or a link at the name is refused.
    do {
        fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        error_ = errno == ELOOP ? std::string("cannot open the lock file: it is a symbolic link")
                                : ErrnoText("cannot open the lock file", errno);
        return;
    }
    struct stat info {};
    // Checked on the open descriptor, so the file tested is the very one locked below.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = "cannot use the lock file: it is not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        status_ = Status::Held;
        // Written after the lock is won, so a losing process cannot overwrite the holder's number.
        WriteHolder(fd_);
        return;
    }
    if (errno == EWOULDBLOCK) {
        status_ = Status::Busy;
        holder_ = ReadHolder(fd_);
    } else {
        error_ = ErrnoText("cannot lock", errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

} // namespace engine
