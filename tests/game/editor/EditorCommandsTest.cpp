// The editor's save, load and rebalance commands: in the editing scene they write, read and
// rescore levels; refused names and the game's own scene leave every file and pin alone.

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/editor/RedactorManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/BalanceSystem.h"
#include "game/level/PinPoint.h"
#include "game/level/SaveHelper.h"
#include "game/scene/EditorScene.h"
#include "game/scene/GameScenes.h"
#include "tests/game/editor/EditorWorld.h"
#include "tests/support/Files.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReadText;
using engine::testing::WriteText;

// A small level unlike the editing scene's sample, away from the hero's start: its second
// neutral pin lies nearer to where the hero stood than its entry pin.
LevelModel OtherLevel() {
    LevelModel model;
    // Each pin gives position, type, score and crown. FirstPinIndex keeps its default, which makes
    // the first pin the entry; a loader that chose the neutral pin nearest the hero would wrongly
    // take the third.
    model.Pins = {{{3, 0, 10}, PinType::Neutral, 3, false},
                  {{4, 0, 14}, PinType::Enemy, 2, true},
                  {{-1, 0, 2}, PinType::Neutral, 4, false},
                  {{1, 0, 16}, PinType::MultX3, 0, false}};
    model.CameraShift = LevelModel::Vec3{0, 7, -3};
    return model;
}

// Pins must match exactly, while the camera shift gets a small tolerance for float rounding. The
// ASSERT guards the dereference below it: when just one side has a shift, the helper returns
// early, though the calling test still goes on.
void ExpectSameLevel(const LevelModel& actual, const LevelModel& expected) {
    EXPECT_EQ(actual.Pins, expected.Pins);
    EXPECT_EQ(actual.FirstPinIndex, expected.FirstPinIndex);
    ASSERT_EQ(actual.CameraShift.has_value(), expected.CameraShift.has_value());
    if (actual.CameraShift) {
        EXPECT_NEAR(actual.CameraShift->x, expected.CameraShift->x, 1e-4f);
        EXPECT_NEAR(actual.CameraShift->y, expected.CameraShift->y, 1e-4f);
        EXPECT_NEAR(actual.CameraShift->z, expected.CameraShift->z, 1e-4f);
    }
}

// Gives a test its own working folder and world, with the shipped content as the resource root.
// The root and the scene registry are static state, so TearDown puts both back for the tests that
// follow. It runs before the members are destroyed, and since work is declared before world, the
// folder object outlives the world.
class EditorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousContent_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    }
    void TearDown() override {
        engine::SceneRegistry::Clear();
        engine::Resources::SetContentRoot(previousContent_);
    }

    fs::path previousContent_;
    testing::WorkingFolder work;
    engine::testing::GameWorld world;
};

// Adds the loaded editing scene and its RedactorManager. The base SetUp has to be called by hand,
// and first, so that the content root is set before the scene loads. If the manager is not found,
// the fatal failure in SetUp keeps the test body from running with a null redactor.
class EditorCommandsTest : public EditorFilesTest {
protected:
    void SetUp() override {
        EditorFilesTest::SetUp();
        scene::RegisterEditorScene();
        world.runtime().LoadScene("Editor");
        world.Step();
        redactor = world.scene().FindComponent<RedactorManager>();
        ASSERT_NE(redactor, nullptr);
        // The hero has taken the entry pin of the sample level.
        world.StepSeconds(3);
    }

    // Looks the pins up anew on each call, because a load can destroy and create them; a pointer
    // kept across LoadStage may dangle. The tests rely on the order matching LevelModel::Pins, so
    // index i means the same pin in both.
    std::vector<PinPoint*> Pins() const {
        return redactor->_container->Owner().GetComponentsInChildren<PinPoint>();
    }

    RedactorManager* redactor = nullptr;
};

// Names a designer types, and names that could climb out of the save folder, break a log line
// or fail on some file system.
constexpr const char* kOnlyPlain = "a stage name may hold only letters, digits, _ and -";
struct NameCase {
    std::string name;
    std::string problem; // empty for a name the commands take
};
const std::vector<NameCase> kNameCases{
    {"Custom", ""},
    {"Stage_12", ""},
    {"Tutorial2", ""},
    {"my-level-2", ""},
    {std::string(64, 'a'), ""},
    {"", "a stage name cannot be empty"},
    {std::string(65, 'a'), "a stage name may have at most 64 characters (this one has 65)"},
    {".", kOnlyPlain},
    {"..", kOnlyPlain},
    {"../Other", kOnlyPlain},
    {"a/b", kOnlyPlain},
    {"/abs", kOnlyPlain},
    {"a\\b", kOnlyPlain},
    {"my level", kOnlyPlain},
    {"a.b", kOnlyPlain},
    {"line\nbreak", kOnlyPlain},
    {"tab\there", kOnlyPlain},
    {"bell\a", kOnlyPlain},
    {std::string("a\0b", 3), kOnlyPlain},
    {"caf\xC3\xA9", kOnlyPlain},     // a letter, but not one every file system spells alike
    {"bad\xFF\xFEutf8", kOnlyPlain}, // not UTF-8 at all
};

TEST(EditorStageNameTest, OnlyShortNamesOfLettersDigitsAndDashesAreStageNames) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(RedactorManager::ShownStageName(c.name));
        EXPECT_EQ(RedactorManager::StageNameProblem(c.name), c.problem);
        EXPECT_EQ(RedactorManager::IfPlainStageName(c.name), c.problem.empty());
    }
    // Every shipped level can be opened by its name.
    for (const auto& entry : fs::directory_iterator(fs::path(PB_SOURCE_CONTENT_DIR) / "Stages"))
        EXPECT_TRUE(RedactorManager::IfPlainStageName(entry.path().stem().string()))
            << entry.path();
}

TEST(EditorStageNameTest, NamesAreShownWithNothingThatCouldBreakALogLine) {
    EXPECT_EQ(RedactorManager::ShownStageName("Custom"), "\"Custom\"");
    EXPECT_EQ(RedactorManager::ShownStageName("a\nb\"c\xFF"), "\"a\\x0Ab\\x22c\\xFF\"");
    const std::string shown = RedactorManager::ShownStageName(std::string(10000, 'x'));
    EXPECT_LT(shown.size(), 100u);
    EXPECT_TRUE(shown.ends_with("\"...")) << shown;
}

TEST_F(EditorCommandsTest, RefusesNamesThatAreNotPlainFileNamesWithTheReasonAndTouchesNoFile) {
    // A level one folder up from the save folder, where "../Other" would reach.
    fs::create_directories(work.path() / "Assets" / "Resources" / "Stages");
    WriteText(work.path() / "Assets" / "Resources" / "Other.json",
              SaveHelper::ToJson(OtherLevel()));
    const auto files = work.Files();
    const LevelModel before = redactor->CreateLevelModel();

    for (const NameCase& c : kNameCases) {
        if (c.problem.empty())
            continue;
        const std::string shown = RedactorManager::ShownStageName(c.name);
        SCOPED_TRACE(shown);
        world.log().Clear();
        redactor->_stageName = c.name;
        EXPECT_FALSE(redactor->SaveStage());
        EXPECT_FALSE(redactor->LoadStage());
        EXPECT_EQ(world.log().CountWith(
                      engine::LogType::Error,
                      {"nothing saved: the stage name " + shown + " is refused: " + c.problem}),
                  1);
        EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {"nothing loaded", c.problem}), 1);
    }
    EXPECT_EQ(work.Files(), files);
    EXPECT_FALSE(fs::exists("/abs.json"));
    ExpectSameLevel(redactor->CreateLevelModel(), before);
}

TEST_F(EditorCommandsTest, SavesTheLevelAsItWasAuthoredAndLoadsItBack) {
    // The fight for the entry pin took its points; the file keeps the authored ones.
    const std::vector<PinPoint*> pins = Pins();
    ASSERT_GE(pins.size(), 3u);
    ASSERT_EQ(pins[0]->OwnerType(), PinOwnerType::HeroCurrent);
    EXPECT_EQ(pins[0]->Points(), 0);
    // The model is built from the start points, not from what is left after a fight: the entry pin
    // now has 0 points but is recorded with 10.
    const LevelModel authored = redactor->CreateLevelModel();
    EXPECT_EQ(authored.Pins[0].Score, 10);

    ASSERT_TRUE(redactor->SaveStage());
    const fs::path file = work.StageFile("Custom");
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(world.log().CountWith(engine::LogType::Log, {"Stage saved:", "Custom.json"}), 1);
    ExpectSameLevel(SaveHelper::ParseLevel(ReadText(file), "Custom"), authored);
    EXPECT_EQ(work.Files().size(), 1u); // no temporary file left beside it

    // Change the scene: one pin gone, another rescored, the camera elsewhere.
    world.scene().DestroyImmediate(&pins[2]->Owner());
    // Changing the start points alters what CreateLevelModel records, so the 77 would show up in
    // the comparison below if the load failed to undo it.
    pins[1]->SetStartPoints(77);
    engine::Camera::Main()->GetTransform().SetPosition({5, 20, -9});
    ASSERT_TRUE(redactor->LoadStage());

    ExpectSameLevel(redactor->CreateLevelModel(), authored);
    // Counts the pins in the container itself: the destroyed one is back, and no old pins remain
    // beside the loaded ones.
    EXPECT_EQ(Pins().size(), authored.Pins.size());
    const engine::Vec3 hero = HeroController::CurrentHero()->GetTransform().Position();
    EXPECT_NEAR(hero.x, authored.Pins[0].P.x, 1e-5f);
    EXPECT_NEAR(hero.z, authored.Pins[0].P.z, 1e-5f);
    EXPECT_EQ(world.log().CountWith(engine::LogType::Log, {"Stage loaded:", "Custom.json"}), 1);

    // A second save replaces the file whole.
    Pins()[1]->SetStartPoints(12);
    // The pin above was fetched again after the load instead of through the pins vector, whose
    // pointers date from before it.
    ASSERT_TRUE(redactor->SaveStage());
    EXPECT_EQ(SaveHelper::ParseLevel(ReadText(file), "Custom").Pins[1].Score, 12);
    EXPECT_EQ(work.Files().size(), 1u);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

TEST_F(EditorCommandsTest, LoadsTheSavedFileElseTheShippedLevelOfThatName) {
    // Nothing has been saved under this name yet, so the load has to fall back to the shipped
    // level.
    redactor->_stageName = "Tutorial2";
    ASSERT_TRUE(redactor->LoadStage());
    ExpectSameLevel(redactor->CreateLevelModel(), SaveHelper::LoadObject<LevelModel>("Tutorial2"));

    // A file in the save folder comes first.
    fs::create_directories(work.StageFile("Tutorial2").parent_path());
    WriteText(work.StageFile("Tutorial2"), SaveHelper::ToJson(OtherLevel()));
    ASSERT_TRUE(redactor->LoadStage());
    ExpectSameLevel(redactor->CreateLevelModel(), OtherLevel());
    // The hero stands on the entry pin, and the camera frames the level from it.
    const engine::Vec3 hero = HeroController::CurrentHero()->GetTransform().Position();
    EXPECT_NEAR(hero.x, 3, 1e-5f);
    EXPECT_NEAR(hero.z, 10, 1e-5f);
    // Entry pin plus camera shift: (3, 0, 10) + (0, 7, -3) = (3, 7, 7). Such small whole numbers
    // are exact in float, so no tolerance is needed.
    EXPECT_EQ(engine::Camera::Main()->GetTransform().Position(), (engine::Vec3{3, 7, 7}));
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);

    // Neither a file nor a shipped level, or a file that is not a level: the scene stays.
    WriteText(work.StageFile("Broken"), "{ \"Pins\": [ {\"Type\": 9} ] }");
    // The first name has no file at all; the second has well-formed JSON that is refused as a
    // level. In both cases the load must find this out before it touches the scene, because the
    // level loaded earlier has to be intact afterwards.
    for (const char* name : {"NoSuchStage", "Broken"}) {
        SCOPED_TRACE(name);
        world.log().Clear();
        redactor->_stageName = name;
        EXPECT_FALSE(redactor->LoadStage());
        EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {name, "not loaded"}), 1);
        ExpectSameLevel(redactor->CreateLevelModel(), OtherLevel());
    }
}

TEST_F(EditorCommandsTest, RebalanceRescoresThePinsAsTheGameWouldFromTheSeed) {
    const LevelModel before = redactor->CreateLevelModel();
    // The second seed runs on pins already rescored by the first, yet its expectation starts from
    // the original model. This holds as long as the new scores depend on the seed and the layout,
    // not on the scores present before.
    for (int seed : {1234, 7}) {
        SCOPED_TRACE(seed);
        redactor->_seed = seed;
        ASSERT_TRUE(redactor->Rebalance());
        LevelModel expected = before;
        // The two bounds and the seed have to agree with what Rebalance passes on, or the expected
        // scores drift from the actual ones.
        BalanceSystem().RebalanceModel(expected, 50, 100, seed);

        const LevelModel after = redactor->CreateLevelModel();
        EXPECT_EQ(testing::ScoresByKind(after), testing::ScoresByKind(expected));
        // Fatal on a mismatch, because the loop indexes both lists by the size of one.
        ASSERT_EQ(after.Pins.size(), before.Pins.size());
        for (std::size_t i = 0; i < after.Pins.size(); ++i) {
            EXPECT_EQ(after.Pins[i].P, before.Pins[i].P);
            EXPECT_EQ(after.Pins[i].Type, before.Pins[i].Type);
            EXPECT_EQ(after.Pins[i].IfHasCrown, before.Pins[i].IfHasCrown);
            // Written onto the pins themselves: the points they fight with.
            EXPECT_EQ(Pins()[i]->Points(), after.Pins[i].Score);
        }
        EXPECT_EQ(after.FirstPinIndex, before.FirstPinIndex);
    }
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

TEST_F(EditorCommandsTest, AFailedSaveReportsAndKeepsTheFileThatWasThere) {
    // A good save comes first, so that the failing one has a file it could damage.
    ASSERT_TRUE(redactor->SaveStage());
    const std::string saved = ReadText(work.StageFile("Custom"));

    // A position no file can hold.
    Pins()[1]->GetTransform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 3});
    EXPECT_FALSE(redactor->SaveStage());
    EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {"\"Custom\" not saved"}), 1);
    // The earlier text must survive unchanged, and the single file counted next shows that the
    // failed attempt left no partial file behind.
    EXPECT_EQ(ReadText(work.StageFile("Custom")), saved);
    EXPECT_EQ(work.Files().size(), 1u);

    // A save folder that cannot be made.
    Pins()[1]->GetTransform().SetPosition({-2, 0, 3.5f});
    // The pin has a finite position again, so this failure can come just from the folder: a
    // regular file named Assets stands where a directory is needed. The log is not cleared in
    // between, hence the total of 2.
    fs::remove_all(work.path() / "Assets");
    WriteText(work.path() / "Assets", "not a folder");
    EXPECT_FALSE(redactor->SaveStage());
    EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {"\"Custom\" not saved"}), 2);
    EXPECT_EQ(ReadText(work.path() / "Assets"), "not a folder");
}

TEST_F(EditorCommandsTest, FilesAtTheLevelsNamesAreNeverWrittenThroughOrWaitedOn) {
    const fs::path file = work.StageFile("Custom");
    fs::path temp = file;
    temp += ".tmp";
    fs::create_directories(file.parent_path());

    // A link at the temporary name: removed, and the file it points to is left alone.
    WriteText(work.path() / "victim.txt", "keep");
    fs::create_symlink(work.path() / "victim.txt", temp);
    ASSERT_TRUE(redactor->SaveStage());
    EXPECT_EQ(ReadText(work.path() / "victim.txt"), "keep");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_FALSE(fs::is_symlink(file));
    const std::string saved = ReadText(file);
    EXPECT_EQ(SaveHelper::ParseLevel(saved, "Custom").Pins.size(),
              redactor->CreateLevelModel().Pins.size());

    // What cannot be cleared away is reported with the system's reason, the level kept.
    fs::create_directories(temp / "inside");
    world.log().Clear();
    EXPECT_FALSE(redactor->SaveStage());
    EXPECT_EQ(world.log().CountWith(
                  engine::LogType::Error,
                  {"\"Custom\" not saved: ", "Stages/Custom.json.tmp: ", std::strerror(EISDIR)}),
              1);
    EXPECT_EQ(ReadText(file), saved);
    fs::remove_all(temp);

    // At the level's own name: read without blocking, refused by what it is or its size.
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "not a regular file (a FIFO)"},
        {"folder", [](const fs::path& f) { fs::create_directories(f); },
         "not a regular file (a folder)"},
        {"sparse 8 GB",
         [](const fs::path& f) {
             WriteText(f, "");
             ASSERT_EQ(::truncate(f.c_str(), 8LL << 30), 0);
         },
         "too large (8589934592 bytes, at most 4194304)"},
    };
    const LevelModel before = redactor->CreateLevelModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        c.make(file);
        world.log().Clear();
        EXPECT_FALSE(redactor->LoadStage());
        EXPECT_EQ(world.log().CountWith(engine::LogType::Error,
                                        {"\"Custom\" not loaded: cannot read ", c.reason}),
                  1);
        ExpectSameLevel(redactor->CreateLevelModel(), before);
    }
}

TEST_F(EditorFilesTest, InTheGameSceneTheCommandsDoNothing) {
    RegisterGameScenes();
    world.runtime().LoadScene("Game");
    world.Step();
    engine::Transform* pins = &world.scene().Find("Pins")->GetTransform();
    PinPoint* entry = testing::PlacePin(pins, PinType::Neutral, {0, 0, 0}, 5);
    PinPoint* guard = testing::PlacePin(pins, PinType::Enemy, {1, 0, 4}, 3);
    // The tool gets a plain name, a container, pin templates and a seed, and a valid level file is
    // written below. With nothing else lacking, the refusals come down to the scene being the
    // game's own.
    auto* redactor = world.Make<RedactorManager>("RedactorManager", [&](RedactorManager& tool) {
        tool._stageName = "Custom";
        tool._container = pins;
        tool._pinPrefabs = testing::AllPinTemplates();
        tool._seed = 1234;
    });
    fs::create_directories(work.StageFile("Custom").parent_path());
    WriteText(work.StageFile("Custom"), SaveHelper::ToJson(OtherLevel()));
    const auto files = work.Files();
    const std::vector<PinPoint*> before = pins->Owner().GetComponentsInChildren<PinPoint>();

    EXPECT_FALSE(redactor->SaveStage());
    EXPECT_FALSE(redactor->LoadStage());
    EXPECT_FALSE(redactor->Rebalance());

    EXPECT_EQ(work.Files(), files);
    // Compares pointers, so pins that were replaced by equal copies would be noticed too.
    EXPECT_EQ(pins->Owner().GetComponentsInChildren<PinPoint>(), before);
    EXPECT_EQ(entry->Points(), 5);
    EXPECT_EQ(guard->Points(), 3);
    // Building the record still works in the game.
    EXPECT_EQ(redactor->CreateLevelModel().Pins.size(), before.size());
    // Unlike a bad stage name, a refusal in the game scene is silent: it returns false and logs no
    // error.
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

} // namespace
} // namespace game
