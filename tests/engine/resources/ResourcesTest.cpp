/*
 * Checks how Resources finds content by name: text files below a content root, and templates and
 * settings registered in memory. The content root is shared static state, so the fixture builds a
 * small folder on disk for each test, points Resources at it, and removes the files and clears
 * Resources afterwards. ReadText reports a status with a reason, while LoadText reduces the same
 * outcome to text or nullopt and logs what could not be read.
 */
#include "engine/resources/Resources.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, which keeps the folders of different tests
        // apart.
        root = std::filesystem::temp_directory_path() /
               ("pb-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Stages");
        std::ofstream(root / "Stages" / "Stage1.json") << "{\"a\":1}";
        std::ofstream(root / "notes.txt") << "hello";
        // A real file just outside the root: a path that climbed out would find it, so nullopt in
        // the path test means the path was refused, not that nothing was there.
        std::ofstream(root.parent_path() / "outside.json") << "secret";
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        std::filesystem::remove(root.parent_path() / "outside.json");
        Resources::Clear();
    }
    std::filesystem::path root;
};

TEST_F(ResourcesTest, TextIsFoundWithOrWithoutItsExtension) {
    EXPECT_EQ(Resources::LoadText("Stages/Stage1"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadText("Stages/Stage1.json"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadText("notes"), "hello");
    EXPECT_EQ(Resources::LoadText("Stages/Stage99"), std::nullopt);
}

TEST_F(ResourcesTest, TextThatCannotBeReadIsRefusedUnreadWithTheReason) {
    // An ordinary open for reading on a FIFO with no writer blocks, so code that opened it that
    // way would hang here instead of failing.
    ASSERT_EQ(::mkfifo((root / "Stages" / "Fifo.json").c_str(), 0644), 0);
    std::filesystem::create_directories(root / "Stages" / "Folder.json");
    { std::ofstream(root / "Stages" / "Sparse.json"); }
    // Extends the empty file to 8 * 2^30 = 8589934592 bytes without writing any data; the limit in
    // the expected message is 4 MiB.
    ASSERT_EQ(::truncate((root / "Stages" / "Sparse.json").c_str(), 8LL << 30), 0);
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Stages/Fifo", "not a regular file (a FIFO)"},
        {"Stages/Folder", "not a regular file (a folder)"},
        {"Stages/Sparse", "too large (8589934592 bytes, at most 4194304)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const WholeFile read = Resources::ReadText(c.path);
        EXPECT_EQ(read.status, WholeFile::Status::Invalid);
        EXPECT_EQ(read.error, c.reason);
        // Made after ReadText, so the single error expected below is the one from LoadText.
        testing::LogCapture log;
        EXPECT_EQ(Resources::LoadText(c.path), std::nullopt);
        EXPECT_EQ(log.Of(LogType::Error),
                  std::vector<std::string>{"Cannot read resource \"" + std::string(c.path) +
                                           "\": " + c.reason});
    }
    // A regular file at one of the names comes first; nothing at any is missing, unlogged.
    std::ofstream(root / "Stages" / "Folder.txt") << "found";
    // Folder.json is still a folder, so the lookup has to go past an unreadable candidate to reach
    // Folder.txt.
    EXPECT_EQ(Resources::LoadText("Stages/Folder"), "found");
    testing::LogCapture log;
    EXPECT_EQ(Resources::ReadText("Stages/None").status, WholeFile::Status::Missing);
    EXPECT_EQ(Resources::LoadText("Stages/None"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, PathsCannotLeaveTheContentFolder) {
    // Empty, climbing, absolute, doubled slash, dot segment, backslash and drive letter.
    // "Stages//Stage1" and "./notes" would reach existing files if they were passed to the file
    // system, yet they are refused as well.
    for (const char* bad : {"", "../outside", "/etc/passwd", "Stages/../../outside",
                            "Stages//Stage1", "./notes", "Stages\\Stage1", "C:/x"}) {
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
        EXPECT_EQ(Resources::LoadText(bad), std::nullopt) << bad;
    }
    // The fixture has no such file: the check looks at the form of the path, not at what exists.
    EXPECT_TRUE(Resources::IsSafePath("Sounds/Sounds/Tap"));
}

TEST_F(ResourcesTest, TemplatesAndSettingsByName) {
    Resources::RegisterTemplate(std::make_shared<Template>("WinScreen", nullptr));
    ASSERT_NE(Resources::LoadTemplate("WinScreen"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("WinScreen")->Name(), "WinScreen");
    EXPECT_EQ(Resources::LoadTemplate("LoseScreen"), nullptr);

    struct Volumes {
        float music = 0.5f;
    };
    Resources::RegisterSettings("SoundSettings", std::make_shared<Volumes>());
    ASSERT_NE(Resources::LoadSettings<Volumes>("SoundSettings"), nullptr);
    EXPECT_EQ(Resources::LoadSettings<Volumes>("SoundSettings")->music, 0.5f);
    // Settings are kept with their type, so asking for the wrong one gives null instead of a
    // reinterpreted pointer.
    EXPECT_EQ(Resources::LoadSettings<int>("SoundSettings"), nullptr); // another type
}

} // namespace
} // namespace engine
