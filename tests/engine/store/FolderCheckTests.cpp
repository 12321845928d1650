#include "engine/store/FolderCheck.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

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
