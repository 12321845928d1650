#include "engine/store/FolderCheck.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(FolderCheck, AFolderThatCanHoldTheSaveIsMadeAndLeftClean) {
    TempFolder temp;
    const fs::path folder = temp / "a" / "b";
    const FolderCheck check = FolderCheck::Run(folder);
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder)) << "the probe was left behind";
}

TEST(FolderCheck, WhatCannotBeAFolderIsRefusedWithItsReason) {
    TempFolder temp;
    WriteText(temp / "file", "x");
    fs::create_symlink(temp / "nowhere", temp / "dangling");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"file", "not a directory"},
        {"file/sub", "cannot be made: Not a directory"},
        {"dangling", "cannot be made: File exists"},
    };
    for (const Case& c : cases) {
        const FolderCheck check = FolderCheck::Run(temp / c.name);
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_EQ(check.reason, c.reason) << c.name;
    }
    EXPECT_FALSE(fs::exists(temp / "nowhere"));
}

// A stale probe of this process's number, left as a link to a file elsewhere: the link is
// removed, never written through.
TEST(FolderCheck, AStaleProbeIsRemovedAndALinkThereNeverFollowed) {
    TempFolder temp;
    fs::create_directories(temp / "data");
    WriteText(temp / "target", "keep me");
    const fs::path probe = temp / "data" / (".write-check-" + std::to_string(::getpid()));
    fs::create_symlink(temp / "target", probe);
    const FolderCheck check = FolderCheck::Run(temp / "data");
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_EQ(ReadText(temp / "target"), "keep me");
    EXPECT_FALSE(fs::exists(fs::symlink_status(probe)));
}

// Run as another user than the folders' owner (root's permissions would let it write
// anywhere): the check's reason for each, through a pipe from a child that gave up root.
std::vector<std::string> ReasonsAsNobody(const std::vector<fs::path>& folders) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        std::string out;
        for (const fs::path& folder : folders)
            out += FolderCheck::Run(folder).reason + "\n";
        const bool written =
            ::write(ends[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> reasons;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        reasons.push_back(line);
    return reasons;
}

// A folder nobody may write in was made read-only; one others may write in is not ours.
TEST(FolderCheck, AFolderWeMayNotWriteInSaysWhetherItIsReadOnlyOrSomeoneElses) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to be another user than the folders' owner";
    TempFolder temp;
    fs::permissions(temp.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directories(temp / "others");
    fs::create_directories(temp / "locked");
    fs::permissions(temp / "others", fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(ReasonsAsNobody({temp / "others", temp / "locked"}),
              (std::vector<std::string>{"no permission", "read-only"}));
}

// Read-only and full file systems, mounted in a mount namespace of this process's own, so
// nothing outlives the test. Needs the right to mount (root in a container); skipped without.
class FolderCheckMounted : public ::testing::Test {
protected:
    void SetUp() override {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no right to mount here";
    }
    bool Mount(const fs::path& at, const char* options) {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
            return false;
        mounted_.push_back(at);
        return true;
    }
    void TearDown() override {
        for (const fs::path& at : mounted_)
            ::umount2(at.c_str(), MNT_DETACH);
    }
    TempFolder temp_;
    std::vector<fs::path> mounted_;
};

TEST_F(FolderCheckMounted, ReadOnlyAndFullFileSystemsAreRefused) {
    ASSERT_TRUE(Mount(temp_ / "ro", "size=64k"));
    ASSERT_EQ(::mount(nullptr, (temp_ / "ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    ASSERT_TRUE(Mount(temp_ / "tiny", "size=8k"));
    // Room left at first, then filled to the last block: the write itself fails.
    ASSERT_TRUE(Mount(temp_ / "full", "size=64k"));
    EXPECT_TRUE(FolderCheck::Run(temp_ / "full").ok);
    {
        const int fd = ::open((temp_ / "full" / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"ro", "read-only"},
        {"ro/sub", "cannot be made: Read-only file system"},
        {"tiny", "no space left"},
        {"full", "no space left"},
    };
    for (const Case& c : cases) {
        const FolderCheck check = FolderCheck::Run(temp_ / c.name);
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_EQ(check.reason, c.reason) << c.name;
    }
}

} // namespace
} // namespace engine
