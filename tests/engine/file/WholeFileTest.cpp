/*
 * Checks that WholeFile::Read returns a regular file's bytes up to a limit, and otherwise a status
 * and a reason with no bytes. Each test works in a temporary folder of its own, where it makes
 * plain files, a FIFO, a folder or a sparse file to read.
 */
#include "engine/file/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::WholeFile;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. Whatever an earlier run
        // left under the same name is removed first.
        dir_ = fs::temp_directory_path() /
               ("pb_whole_file_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(WholeFileTest, ReadsRegularFilesUpToTheLimit) {
    struct Case {
        std::string text;
        std::uintmax_t limit;
        WholeFile::Status status;
    };
    // The limit is inclusive: three bytes pass a limit of 3 and four don't, and an empty file
    // passes a limit of 0.
    const Case cases[] = {
        {"", 0, WholeFile::Status::Ok},
        {"abc", 3, WholeFile::Status::Ok},
        {"abcd", 3, WholeFile::Status::Invalid},
        {std::string(40000, 'x'), 40000, WholeFile::Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const WholeFile read = WholeFile::Read(Write("f", c.text), c.limit);
        EXPECT_EQ(read.status, c.status);
        // A file over the limit gives no bytes, rather than its first part.
        EXPECT_EQ(read.bytes, c.status == WholeFile::Status::Ok ? c.text : "");
    }
}

TEST_F(WholeFileTest, RefusesWhatIsNotAPlainFileWithoutBlocking) {
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait for ever and
    // hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    fs::create_directories(dir_ / "folder");
    struct Case {
        fs::path file;
        WholeFile::Status status;
        std::string error;
    };
    const Case cases[] = {
        {dir_ / "missing", WholeFile::Status::Missing, "cannot open"},
        {dir_ / "fifo", WholeFile::Status::Invalid, "not a regular file (a FIFO)"},
        {dir_ / "folder", WholeFile::Status::Invalid, "not a regular file (a folder)"},
        {"/dev/zero", WholeFile::Status::Invalid, "not a regular file (a device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const WholeFile read = WholeFile::Read(c.file, 1024);
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

TEST_F(WholeFileTest, RefusesAHugeSparseFileBeforeReadingIt) {
    const fs::path file = dir_ / "sparse";
    { std::ofstream(file, std::ios::binary); }
    // Extends the file to 8 GiB without writing data, so it takes hardly any disk space. The LL
    // suffix keeps the shift from overflowing an int.
    ASSERT_EQ(::truncate(file.c_str(), 8LL << 30), 0);
    const WholeFile read = WholeFile::Read(file, 4 * 1024 * 1024);
    EXPECT_EQ(read.status, WholeFile::Status::Invalid);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_NE(read.error.find("too large (8589934592 bytes, at most 4194304)"), std::string::npos)
        << read.error;
}

} // namespace
