#pragma once

// A piece of a test run in a forked child, for what the test process itself must not do (give
// up root, take a mount namespace of its own): the child's report comes back through a pipe.

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::testing {

struct ChildReport {
    bool started = false; // false: no pipe or no child; `text` says why
    bool exited = false;  // false: the child was killed (a crash, an abort)
    int code = 0;         // its exit code, when it exited
    std::string text;     // what the body returned
};

// Runs `body` in a forked child that exits with the code the body sets (0 unless told).
inline ChildReport InForkedChild(const std::function<std::string(int& code)>& body) {
    ChildReport result;
    int ends[2];
    if (::pipe(ends) != 0) {
        result.text = std::string("no pipe: ") + std::strerror(errno);
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.text = std::string("no child: ") + std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return result;
    }
    if (child == 0) {
        ::close(ends[0]);
        int code = 0;
        const std::string text = body(code);
        const bool written =
            ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? code : 125);
    }
    ::close(ends[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        result.text.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.started = true;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    return result;
}

} // namespace engine::testing
