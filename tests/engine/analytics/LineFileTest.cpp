/*
 * Exercises LineFile::Append against real files in a temporary folder and checks the resulting
 * bytes, or the error text when it refuses. The cases run from plain appending, through a torn
 * last line and paths that cannot be written, to trimming under a size cap and a nearly full disk.
 * Append gets its path and error string on each call, so what carries over between calls here is
 * the file on disk.
 */
#include "engine/analytics/LineFile.h"

#include "engine/store/KeyValueStore.h"
#include "tests/support/Files.h"
#include "tests/support/OwnMounts.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

using testing::ReadLines;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(LineFile, AppendsLinesCreatingTheFileAndItsFolders) {
    TempFolder tmp;
    const auto file = tmp / "a/b/events.ndjson";
    std::string error;
    ASSERT_TRUE(LineFile::Append(file, "one", error)) << error;
    ASSERT_TRUE(LineFile::Append(file, "two", error)) << error;
    EXPECT_EQ(ReadText(file), "one\ntwo\n");
}

TEST(LineFile, ALineCutOffByACrashDoesNotSwallowTheNextOne) {
    TempFolder tmp;
    const auto file = tmp / "events.ndjson";
    // The seeded text has no final newline, so Append has to end the torn fragment before writing
    // its own line; otherwise both would merge into one unreadable line.
    WriteText(file, "whole\n{\"type\":\"prog");
    std::string error;
    ASSERT_TRUE(LineFile::Append(file, "next", error)) << error;
    EXPECT_EQ(ReadText(file), "whole\n{\"type\":\"prog\nnext\n");
}

TEST(LineFile, ReportsWhatCannotBeWritten) {
    TempFolder tmp;
    // This file serves twice: as a parent that is no directory and as the target of the link, so
    // its content at the end shows whether anything was written through.
    WriteText(tmp / "plain", "x");
    std::filesystem::create_directories(tmp / "folder");
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    // Never written through: a link at the name, or a FIFO (which must not hang the open).
    std::filesystem::create_symlink(tmp / "plain", tmp / "link.ndjson");
    ASSERT_EQ(::mkfifo((tmp / "fifo.ndjson").c_str(), 0644), 0);
    const Case cases[] = {
        {tmp / "plain/events.ndjson", "Not a directory"},
        {tmp / "plain/deeper/events.ndjson", "Not a directory"},
        {tmp / "folder", "Is a directory"},
        {tmp / "link.ndjson", "Too many levels of symbolic links"},
        {tmp / "fifo.ndjson", "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(LineFile::Append(c.file, "line", error));
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(ReadText(tmp / "plain"), "x");
}

TEST(LineFile, KeepsItsNewestWholeLinesWithinTheCap) {
    TempFolder tmp;
    const auto file = tmp / "events.ndjson";
    // What an older build left: far over the cap, ending mid-line.
    std::string old;
    // Each line takes 9 bytes plus its digits, about 269 kB in all against the cap of 1000 passed
    // below.
    for (int i = 0; i < 20000; ++i)
        old += "{\"old\":" + std::to_string(i) + "}\n";
    WriteText(file, old + "{\"torn");
    std::vector<std::string> appended;
    std::string error;
    for (int i = 0; i < 400; ++i) {
        appended.push_back("{\"n\":" + std::to_string(i) + "}");
        ASSERT_TRUE(LineFile::Append(file, appended.back(), error, 1000)) << error;
        // Checked after every append, so the very first one must already cut the oversized file
        // down.
        ASSERT_LE(std::filesystem::file_size(file), 1000u) << "after line " << i;
    }
    // Whole lines, the newest last, in order, and a good part of the cap in use.
    const std::vector<std::string> lines = ReadLines(file);
    // Integer division makes this at least 83 lines; a line such as {"n":399} takes 10 bytes with
    // its newline, so at most 100 of those fit.
    ASSERT_GE(lines.size(), 750u / 9);
    // Compares backwards from the newest line, so a leftover old line, a gap or a cut line fails
    // it.
    EXPECT_TRUE(std::equal(lines.rbegin(), lines.rend(), appended.rbegin()));
    EXPECT_GE(std::filesystem::file_size(file), 750u - 12);
    EXPECT_FALSE(std::filesystem::exists(tmp / "events.ndjson.tmp"));
    EXPECT_EQ(LineFile::kMaxBytes, 64u << 10) << "the browser's cap too";
}

// On a nearly full disk the lines stop, and the space stays for the save.
TEST(LineFile, LeavesTheLastOfTheDiskToTheSave) {
    testing::TempFolder mountPoint;
    std::string skip;
    // The lambda returns an empty string on success and the failure's text otherwise; an optional
    // without a value means it could not run, and the test is skipped.
    std::optional<std::string> report = testing::InOwnMounts(
        [&]() -> std::string {
            const std::filesystem::path disk = mountPoint.path();
            if (std::string e = testing::MountTmpfs(disk, "size=4m"); !e.empty())
                return e;
            const auto file = disk / "analytics.ndjson";
            std::string error;
            if (!LineFile::Append(file, "first", error))
                return "the first line failed: " + error;
            testing::FillDisk(disk / "filler", LineFile::kFreeSpaceReserve / 2);
            if (LineFile::Append(file, "second", error))
                return "a line took the space kept for the save";
            if (error.find("nearly full") == std::string::npos)
                return "the refusal says: " + error;
            if (ReadText(file) != "first\n")
                return "the file changed: " + ReadText(file);
            // The filler is still in place here, so the save must succeed in the same space that
            // was just refused to a line.
            KeyValueStore store(disk);
            store.SetInt("level_num", 7);
            if (!store.Problem().empty())
                return "the save failed: " + store.Problem();
            // Freeing the space shows that a refusal does not last: the next append works again.
            std::filesystem::remove(disk / "filler");
            if (!LineFile::Append(file, "third", error))
                return "no line once the disk had room again: " + error;
            return {};
        },
        skip);
    if (!report)
        GTEST_SKIP() << "needs a mount namespace (root): " << skip;
    EXPECT_EQ(*report, "");
}

} // namespace
} // namespace engine
