#include "engine/store/FolderLock.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// flock belongs to the open file, so two locks in one process meet as two games would.
TEST(FolderLock, ASecondGameFindsTheFolderBusyUntilTheFirstEnds) {
    TempFolder folder;
    {
        FolderLock first(folder.path());
        ASSERT_EQ(first.GetStatus(), FolderLock::Status::Held) << first.Error();
        EXPECT_EQ(ReadText(folder / FolderLock::kFileName), std::to_string(::getpid()) + "\n");

        FolderLock second(folder.path());
        EXPECT_EQ(second.GetStatus(), FolderLock::Status::Busy);
        EXPECT_EQ(second.Holder(), ::getpid());
    }
    FolderLock after(folder.path());
    EXPECT_EQ(after.GetStatus(), FolderLock::Status::Held) << after.Error();
}

// Neither a link nor a FIFO at the name is opened through: no file elsewhere is touched and
// the open does not wait for a writer.
TEST(FolderLock, WhatIsNotARegularFileAtTheNameIsRefused) {
    TempFolder temp;
    fs::create_directories(temp / "link");
    WriteText(temp / "target", "keep me");
    fs::create_symlink(temp / "target", temp / "link" / FolderLock::kFileName);
    fs::create_directories(temp / "fifo");
    ASSERT_EQ(::mkfifo((temp / "fifo" / FolderLock::kFileName).c_str(), 0644), 0);
    fs::create_directories(temp / "folder" / FolderLock::kFileName);
    struct Case {
        const char* folder;
        const char* error;
    };
    const Case cases[] = {
        {"link", "cannot open the lock file: it is a symbolic link"},
        {"fifo", "cannot use the lock file: it is not a regular file"},
        {"folder", "cannot open the lock file: Is a directory"},
        {"missing/x", "cannot open the lock file: No such file or directory"},
    };
    for (const Case& c : cases) {
        FolderLock lock(temp / c.folder);
        EXPECT_EQ(lock.GetStatus(), FolderLock::Status::Failed) << c.folder;
        EXPECT_EQ(lock.Error(), c.error) << c.folder;
    }
    EXPECT_EQ(ReadText(temp / "target"), "keep me");
}

} // namespace
} // namespace engine
