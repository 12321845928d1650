/*
 * Appends a line through POSIX calls in a fixed order: open, check the file, write, close, and
 * only then tell DurableFile about the folder. The first failure decides the error text, and the
 * descriptor is closed on every path once it is open.
 */
#include "engine/analytics/LineFile.h"

#include "engine/store/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

int OpenForAppend(const std::filesystem::path& file) {
    int fd;
    do {
        // Read access too, to look at the last byte.
        fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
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

} // namespace

bool LineFile::Append(const std::filesystem::path& file, std::string_view line,
                      std::string& error) {
    int fd = OpenForAppend(file);
    // The folder is made only after an open has failed for lack of it, so the usual append costs a
    // single open.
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
        // Starting as a line break means an empty file or a failed read adds nothing. If the file
        // ends in the middle of a line, a break goes first, so the new event gets its own line.
        char last = '\n';
        if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            text.push_back('\n');
        text.append(line);
        text.push_back('\n');
        if (!WriteAll(fd, text)) {
            // The message is built before the file is cut back, since ftruncate may overwrite
            // errno.
            error = Reason("cannot write", file, errno);
            // Leave no half line behind for the next line to be glued to.
            [[maybe_unused]] int cut = ::ftruncate(fd, info.st_size);
            ok = false;
        }
    }

    // Close can report a write error that was held back. An interrupted close does not count as
    // failure, and an earlier error text is kept because ok is tested.
    if (::close(fd) != 0 && ok && errno != EINTR) {
        error = Reason("cannot write", file, errno);
        ok = false;
    }
    if (ok)
        DurableFile::FolderPersisted(file.parent_path());
    return ok;
}

} // namespace engine
