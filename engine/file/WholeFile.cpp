/*
 * Reads a file through one descriptor: open, check its type and size with fstat, then read in
 * blocks to the end. Each failing step returns early with a status and an error text, and the
 * descriptor closes itself on the way out. The bytes collect in a local string and reach the
 * result only after the last read, so a failed read hands out no partial content.
 */
#include "engine/file/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

std::string ErrnoText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a plain file";
}

// Closes on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

WholeFile WholeFile::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    WholeFile result;
    Descriptor d;
    do {
        // O_NOCTTY keeps a terminal at this name from becoming the controlling one, and O_CLOEXEC
        // keeps the descriptor from surviving an exec.
        d.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (d.fd < 0 && errno == EINTR);
    if (d.fd < 0) {
        const int err = errno;
        // ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
        result.status = err == ENOENT || err == ENOTDIR ? Status::Missing : Status::Failed;
        result.error = ErrnoText("cannot open", err);
        return result;
    }
    struct stat info {};
    // The status is still the initial Failed here, as in the read error below.
    if (::fstat(d.fd, &info) != 0) {
        result.error = ErrnoText("cannot stat", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = Status::Invalid;
        result.error = std::string("not a regular file (") + KindName(info.st_mode) + ")";
        return result;
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        result.status = Status::Invalid;
        result.bytes.clear();
        result.error = "too large (" + std::to_string(size) + " bytes, at most " +
                       std::to_string(maxBytes) + ")";
        return result;
    };
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge(static_cast<std::uintmax_t>(info.st_size));

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = ErrnoText("read failed", errno);
            return result;
        }
        // End of file; an empty file arrives here at once and is Ok with no bytes.
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes)
            return tooLarge(bytes.size());
    }
    result.status = Status::Ok;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace engine
