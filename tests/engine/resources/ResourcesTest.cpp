/*
 * Checks how Resources finds text files under a content folder and hands out templates and
 * settings registered by name. Before each test the fixture builds a small folder in the system's
 * temporary directory and makes it the content root; afterwards it deletes the folder and clears
 * Resources, whose static state could otherwise carry over into the next test.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("pb-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Stages");
        std::ofstream(root / "Stages" / "Stage1.json") << "{\"a\":1}";
        std::ofstream(root / "notes.txt") << "hello";
        // A real file just above the content root. Without it, "../outside" would give nullopt
        // merely because nothing is there, and the path check would go untested.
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

TEST_F(ResourcesTest, PathsCannotLeaveTheContentFolder) {
    // "Stages//Stage1" and "./notes" lead to files that exist on disk, so nullopt for them shows
    // that the spelling itself is refused.
    for (const char* bad : {"", "../outside", "/etc/passwd", "Stages/../../outside",
                            "Stages//Stage1", "./notes", "Stages\\Stage1", "C:/x"}) {
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
        EXPECT_EQ(Resources::LoadText(bad), std::nullopt) << bad;
    }
    EXPECT_TRUE(Resources::IsSafePath("Sounds/Sounds/Tap"));
}

TEST_F(ResourcesTest, TemplatesAndSettingsByName) {
    // The template is found by the name it was built with; its null second argument plays no part,
    // because nothing here instantiates it.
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
    EXPECT_EQ(Resources::LoadSettings<int>("SoundSettings"), nullptr); // another type
}

} // namespace
} // namespace engine
