#pragma once

// Disks a test can fill or make read-only without touching anyone else's: a tmpfs mounted in a
// mount namespace of a forked child of its own (root only; elsewhere the test is skipped).

#include "tests/support/ForkedChild.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace engine::testing {

// Runs `body` in a forked child with its own mount namespace (so a mount there is seen by
// nobody else and goes with the child); returns what it reports, "" when all went well, or
// none with `skip` set when the child cannot have one.
inline std::optional<std::string> InOwnMounts(const std::function<std::string()>& body,
                                              std::string& skip) {
    constexpr int kNoNamespace = 2;
    const ChildReport child = InForkedChild([&body](int& code) -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            code = kNoNamespace;
            return std::string("cannot have a mount namespace of its own: ") + std::strerror(errno);
        }
        std::string report = body();
        code = report.empty() ? 0 : 1;
        return report;
    });
    if (!child.started || (child.exited && child.code == kNoNamespace)) {
        skip = child.text;
        return std::nullopt;
    }
    if (!child.exited)
        return "the child did not end normally: " + child.text;
    return child.text;
}

// Mounts a tmpfs at `at` (or, with MS_REMOUNT in `flags`, changes the one there); "" when done,
// else why not.
inline std::string MountTmpfs(const std::filesystem::path& at, const char* options,
                              unsigned long flags = 0) {
    if (::mount("pb-test", at.c_str(), "tmpfs", flags, options) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return {};
}

// Fills the disk `file` is on with `file`, to the last byte or until `leaveFree` bytes are
// left.
inline void FillDisk(const std::filesystem::path& file, std::uintmax_t leaveFree = 0) {
    std::error_code ec;
    const std::uintmax_t room = std::filesystem::space(file.parent_path(), ec).available;
    std::uintmax_t left = room > leaveFree ? room - leaveFree : 0;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static const std::string block(4096, 'x');
    while (left > 0) {
        const std::size_t chunk =
            left < block.size() ? static_cast<std::size_t>(left) : block.size();
        const ssize_t n = ::write(fd, block.data(), leaveFree ? chunk : block.size());
        if (n <= 0)
            break;
        if (leaveFree)
            left -= static_cast<std::uintmax_t>(n);
    }
    while (!leaveFree && ::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

} // namespace engine::testing
