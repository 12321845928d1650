/*
 * Checks appending text lines to a file: missing folders are created, each line ends in a newline,
 * and a failure comes back as false with a message instead of an exception.
 */
#include "engine/analytics/LineFile.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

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
    // The file ends in the middle of a line. Append has to put a newline before its own text, or
    // "next" would be glued to the fragment and both lost to a line-by-line reader.
    WriteText(file, "whole\n{\"type\":\"prog");
    std::string error;
    ASSERT_TRUE(LineFile::Append(file, "next", error)) << error;
    EXPECT_EQ(ReadText(file), "whole\n{\"type\":\"prog\nnext\n");
}

TEST(LineFile, ReportsWhatCannotBeWritten) {
    TempFolder tmp;
    WriteText(tmp / "plain", "x");
    std::filesystem::create_directories(tmp / "folder");
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    // A regular file stands where a parent folder is needed, directly or one level higher up, and
    // in the last case the target itself is a folder.
    const Case cases[] = {
        {tmp / "plain/events.ndjson", "Not a directory"},
        {tmp / "plain/deeper/events.ndjson", "Not a directory"},
        {tmp / "folder", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(LineFile::Append(c.file, "line", error));
        // The message must name the full path as well as the system's reason.
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(ReadText(tmp / "plain"), "x");
}

} // namespace
} // namespace engine
