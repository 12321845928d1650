#include "engine/analytics/LineFile.h"

#include "engine/store/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

int OpenForAppend(const std::filesystem::path& file) {
    int fd;
    do {
        // Read access too, to look at the last byte and to cut the file; non-blocking and no
        // link followed, so a FIFO or a link at the name is refused below instead of used.
        fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string Reason(const std::string& what, const std::filesystem::path& file, int code) {
    return what + " " + file.string() + ": " + std::generic_category().message(code);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked: if 60 of 100 go through, the next turn sends
        // the remaining 40 from offset 60.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAt(int fd, std::string& text, std::size_t from, std::size_t size) {
    text.resize(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, text.data() + done, size - done, static_cast<off_t>(from + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return done == size;
}

// Whether `bytes` more still leave the reserve free. A file system that cannot tell is
// taken at its word.
bool LeavesReserve(int fd, std::uint64_t bytes) {
    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) != 0 || disk.f_frsize == 0)
        return true;
    const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    return free >= bytes + LineFile::kFreeSpaceReserve;
}

// The file with `text` appended, cut to its newest lines: through a temporary file and a
// rename, so a crash leaves the old or the new whole. Only the file's last `cap` bytes are
// read, however large it grew before.
bool Rewrite(int fd, const std::filesystem::path& file, std::size_t size, const std::string& text,
             std::size_t cap, std::string& error) {
    std::string all;
    const std::size_t from = size > cap ? size - cap : 0;
    errno = 0;
    if (!ReadAt(fd, all, from, size - from)) {
        error = Reason("cannot read", file, errno ? errno : EIO);
        return false;
    }
    all += text;
    const std::string_view kept = LineFile::LastLines(all, cap - cap / 4);
    if (!LeavesReserve(fd, kept.size())) {
        error = file.string() + ": the disk is nearly full; the space is kept for the save";
        return false;
    }
    std::filesystem::path temp = file;
    temp += ".tmp";
    if (!DurableFile::Write(temp, kept, error) || !DurableFile::Rename(temp, file, error)) {
        std::string ignored;
        DurableFile::Remove(temp, ignored);
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace

std::string_view LineFile::LastLines(std::string_view text, std::size_t cap) {
    if (text.size() <= cap)
        return text;
    const std::size_t start = text.size() - cap;
    if (text[start - 1] == '\n')
        return text.substr(start);
    const std::size_t lineEnd = text.find('\n', start);
    if (lineEnd == std::string_view::npos)
        return {};
    return text.substr(lineEnd + 1);
}

bool LineFile::Append(const std::filesystem::path& file, std::string_view line, std::string& error,
                      std::size_t cap) {
    int fd = OpenForAppend(file);
    if (fd < 0 && errno == ENOENT && file.has_parent_path()) {
        std::error_code ignored; // a folder that cannot be made shows in the second open
        std::filesystem::create_directories(file.parent_path(), ignored);
        fd = OpenForAppend(file);
    }
    if (fd < 0) {
        error = Reason("cannot open", file, errno);
        return false;
    }

    bool ok = true;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Reason("cannot stat", file, errno);
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        error = file.string() + " is not a regular file";
        ok = false;
    }

    if (ok) {
        std::string text;
        text.reserve(line.size() + 2);
        char last = '\n';
        if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            text.push_back('\n');
        text.append(line);
        text.push_back('\n');
        const auto size = static_cast<std::size_t>(info.st_size);
        if (size + text.size() > cap) {
            ok = Rewrite(fd, file, size, text, cap, error);
        } else if (!LeavesReserve(fd, text.size())) {
            error = file.string() + ": the disk is nearly full; the space is kept for the save";
            ok = false;
        } else if (!WriteAll(fd, text)) {
            error = Reason("cannot write", file, errno);
            // Leave no half line behind for the next line to be glued to.
            [[maybe_unused]] int cut = ::ftruncate(fd, info.st_size);
            ok = false;
        }
    }

    if (::close(fd) != 0 && ok && errno != EINTR) {
        error = Reason("cannot write", file, errno);
        ok = false;
    }
    if (ok)
        DurableFile::FolderPersisted(file.parent_path());
    return ok;
}

} // namespace engine
