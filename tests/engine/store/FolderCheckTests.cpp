#include "engine/store/FolderCheck.h"

#include "tests/support/Files.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/OwnMounts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mount.h>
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
    const testing::ChildReport child = testing::InForkedChild([&folders](int& code) {
        std::string out;
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            code = 1;
            return out;
        }
        for (const fs::path& folder : folders)
            out += FolderCheck::Run(folder).reason + "\n";
        return out;
    });
    std::vector<std::string> reasons;
    std::istringstream lines(child.text);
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

// Read-only and full file systems, mounted in a child's mount namespace of its own, so nothing
// outlives the test. Needs the right to mount (root in a container); skipped without.
TEST(FolderCheck, ReadOnlyAndFullFileSystemsAreRefused) {
    TempFolder temp;
    const fs::path root = temp.path();
    std::string skip;
    const std::optional<std::string> report = testing::InOwnMounts(
        [&root]() -> std::string {
            for (const char* disk : {"ro", "tiny", "full"}) {
                fs::create_directories(root / disk);
                if (std::string e = testing::MountTmpfs(
                        root / disk, std::string_view(disk) == "tiny" ? "size=8k" : "size=64k");
                    !e.empty())
                    return e;
            }
            if (std::string e = testing::MountTmpfs(root / "ro", nullptr, MS_REMOUNT | MS_RDONLY);
                !e.empty())
                return e;
            if (!FolderCheck::Run(root / "full").ok)
                return "a disk with room left was refused";
            // Filled to the last block: the write itself fails.
            testing::FillDisk(root / "full" / "filler");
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
            std::string wrong;
            for (const Case& c : cases) {
                const FolderCheck check = FolderCheck::Run(root / c.name);
                if (check.ok || check.reason != c.reason)
                    wrong += std::string(c.name) + ": \"" + check.reason + "\"; ";
            }
            return wrong;
        },
        skip);
    if (!report)
        GTEST_SKIP() << skip;
    EXPECT_EQ(*report, "");
}

} // namespace
} // namespace engine
