#include "engine/store/KeyValueStore.h"

#include "engine/log/Log.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempFolder;

// Set number i writes one new key, cycling through the three types.
std::string KeyFor(int i) {
    return "k" + std::to_string(i);
}

void SetNumber(KeyValueStore& store, int i) {
    switch (i % 3) {
    case 0:
        store.SetInt(KeyFor(i), i);
        break;
    case 1:
        store.SetFloat(KeyFor(i), static_cast<float>(i) * 0.1f);
        break;
    default:
        store.SetString(KeyFor(i), "value " + std::to_string(i));
        break;
    }
    store.SetInt("last", i); // a key that is replaced on every step
}

bool HasNumber(const KeyValueStore& store, int i) {
    switch (i % 3) {
    case 0:
        return store.GetInt(KeyFor(i), -1) == i;
    case 1:
        return store.GetFloat(KeyFor(i), -1.0f) == static_cast<float>(i) * 0.1f;
    default:
        return store.GetString(KeyFor(i)) == "value " + std::to_string(i);
    }
}

// Never returns: sets numbers from `first` on, reporting each finished one on `fd`.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int first, int fd) {
    Log::SetEcho(false);
    KeyValueStore store(folder);
    for (int i = first; i < first + 100000; ++i) {
        SetNumber(store, i);
        if (!store.Saved() || ::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            std::_Exit(2);
    }
    std::_Exit(0);
}

TEST(KeyValueStoreCrash, KilledWriterLosesNoCompletedSet) {
    TempFolder dir;
    LogCapture log;
    int next = 0;
    int lastReported = -1;
    // Kill after a different number of reports each round, so the kills land at different
    // points of a write.
    for (int round = 0; round < 24; ++round) {
        const int reportsBeforeKill = 1 + round * 7 % 20;
        SCOPED_TRACE("round killed after " + std::to_string(reportsBeforeKill) + " sets");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(dir.path(), next, fds[1]);
        }
        ::close(fds[1]);
        int received = 0;
        int value = 0;
        while (received < reportsBeforeKill &&
               ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            lastReported = value;
            ++received;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(received, reportsBeforeKill) << "the writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status));

        log.Clear();
        KeyValueStore reopened(dir.path());
        for (int i = 0; i <= lastReported; ++i)
            ASSERT_TRUE(HasNumber(reopened, i)) << "set " << i << " was lost";
        // The set in flight at the kill may or may not have landed, but the file is whole.
        EXPECT_GE(reopened.GetInt("last", -1), lastReported);
        EXPECT_EQ(log.Count(LogType::Error), 0);
        EXPECT_EQ(log.Count(LogType::Warning), 0);
        next = reopened.GetInt("last") + 1;
    }
}

} // namespace
} // namespace engine
