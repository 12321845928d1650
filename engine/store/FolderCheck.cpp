#include "engine/store/FolderCheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

FolderCheck Refused(std::string reason) {
    return FolderCheck{false, std::move(reason)};
}

// What a failed write in the folder means to the player.
FolderCheck WriteRefused(const std::filesystem::path& folder, int error) {
    switch (error) {
    case EROFS:
        return Refused("read-only");
    case ENOSPC:
    case EDQUOT:
        return Refused("no space left");
    case EACCES:
    case EPERM: {
        // A folder nobody may write in was made read-only on purpose; one that others may
        // write in belongs to someone else.
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & 0222) == 0)
            return Refused("read-only");
        return Refused("no permission");
    }
    default:
        return Refused(std::string("cannot be written: ") + std::strerror(error));
    }
}

int OpenProbe(const std::filesystem::path& probe) {
    int fd;
    do {
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0 when `fd` took a few bytes, else the errno. A full file system refuses them here (space is
// reserved at the write, before it reaches the device); no flush, which would cost the start
// a wait on the device for nothing the save needs.
int WriteProbe(int fd) {
    constexpr std::string_view kBytes = "pinbridge\n";
    ssize_t n;
    do {
        n = ::write(fd, kBytes.data(), kBytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno;
    return static_cast<std::size_t>(n) == kBytes.size() ? 0 : ENOSPC;
}

} // namespace

FolderCheck FolderCheck::Run(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return Refused(std::string("cannot be made: ") + std::strerror(errno));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return Refused("cannot be made: " + ec.message());
        if (::stat(folder.c_str(), &info) != 0)
            return Refused(std::string("cannot be made: ") + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode))
        return Refused("not a directory");

    // Named for this process, so two games starting together do not meet on it. One left
    // behind by a process that died with the same number is removed (a link there is
    // removed, never followed) and the probe made again.
    const std::filesystem::path probe =
        folder / (".write-check-" + std::to_string(static_cast<long>(::getpid())));
    int fd = OpenProbe(probe);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0)
        fd = OpenProbe(probe);
    if (fd < 0)
        return WriteRefused(folder, errno);
    const int written = WriteProbe(fd);
    ::close(fd);
    ::unlink(probe.c_str());
    if (written != 0)
        return WriteRefused(folder, written);

    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) == 0 && space.f_frsize > 0) {
        if (static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize < kMinFreeBytes)
            return Refused("no space left");
    }
    return FolderCheck{true, {}};
}

} // namespace engine
