/*
 * Checks how DataFolder picks its folder, from an explicit Set or from XDG_DATA_HOME and HOME, and
 * what Get then does on disk. Both the choice and the environment belong to the whole process, so
 * tests of Get call Set first and change variables through ScopedEnv, which puts them back. A
 * folder that cannot be made shows up in the log, as Get still returns its path.
 */
#include "engine/store/DataFolder.h"

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempFolder;
using testing::WriteText;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may overwrite the storage that
        // getenv points to. An unset variable leaves old_ empty, which keeps it distinct from one
        // set to an empty string.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, DefaultFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only as an absolute path, so null, empty and relative/data fall through
    // to HOME. With HOME null or empty too, the relative ./pinbridge-data is left.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/pinbridge"},
        {nullptr, "/home/u", "/home/u/.local/share/pinbridge"},
        {"", "/home/u", "/home/u/.local/share/pinbridge"},
        {"relative/data", "/home/u", "/home/u/.local/share/pinbridge"},
        {"/x/data", nullptr, "/x/data/pinbridge"},
        {nullptr, nullptr, "./pinbridge-data"},
        {nullptr, "", "./pinbridge-data"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolder, GetCreatesTheChosenFolder) {
    TempFolder dir;
    const auto folder = dir / "a" / "b";
    DataFolder::Set(folder);
    EXPECT_EQ(DataFolder::Get(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(DataFolder, RelativeAndEmptyPathsAreResolved) {
    TempFolder dir;
    DataFolder::Set("relative-data");
    EXPECT_EQ(DataFolder::Get(), std::filesystem::current_path() / "relative-data");
    // This folder was made in the working directory, outside the TempFolder, so the test has to
    // remove it.
    std::filesystem::remove(std::filesystem::current_path() / "relative-data");

    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    DataFolder::Set("");
    EXPECT_EQ(DataFolder::Get(), dir / "pinbridge");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "pinbridge"));
}

TEST(DataFolder, AFolderThatCannotBeCreatedIsLogged) {
    TempFolder dir;
    LogCapture log;
    WriteText(dir / "file", "");
    DataFolder::Set(dir / "file" / "data");
    EXPECT_EQ(DataFolder::Get(), dir / "file" / "data");
    EXPECT_EQ(log.CountWith(LogType::Error, {(dir / "file" / "data").string()}), 1);

    log.Clear();
    // The path exists here but is a regular file, which must be logged too and not pass for a
    // folder already made.
    DataFolder::Set(dir / "file");
    DataFolder::Get();
    EXPECT_EQ(log.CountWith(LogType::Error, {(dir / "file").string()}), 1);
}

} // namespace
} // namespace engine
