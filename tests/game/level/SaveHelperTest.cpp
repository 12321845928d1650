/*
 * Checks how level records travel between JSON text and LevelModel, in three groups. The fixture
 * tests write real files under a temporary "Stages" folder and load them by name through
 * SaveHelper::LoadObject, also watching what gets logged. The parse tests hand text straight to
 * SaveHelper::ParseLevel and need no files; they pin down the error messages, the size limits and
 * what is tolerated. The writer tests cover SaveHelper::ToJson and the round trip back through
 * ParseLevel. The content root is state shared by the whole process, so the fixture must put it
 * back after each test.
 */
#include "game/level/SaveHelper.h"

#include "engine/resources/Resources.h"
#include "game/level/LevelJson.h"
#include "game/level/LevelLoadError.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::LogType;
using engine::Resources;
using engine::testing::LogCapture;
using Pin = LevelModel::PinModel;
using V = LevelModel::Vec3;

// The message of the LevelLoadError that `load` throws; fails the test when none is thrown.
template <class F> std::string LoadErrorOf(F&& load) {
    // Catches only LevelLoadError; an exception of another type leaves this function and fails the
    // test through the framework.
    try {
        load();
    } catch (const LevelLoadError& error) {
        return error.what();
    }
    // ADD_FAILURE is used because FAIL() returns without a value and so cannot stand in a function
    // that returns a string. It does not stop the test: the empty string goes back to the caller,
    // whose own checks then fail as well.
    ADD_FAILURE() << "no LevelLoadError";
    return {};
}

// Looks for each part separately, so their order in the message is not checked. The checks are
// non-fatal, so one run reports every missing part.
void ExpectContainsAll(const std::string& message, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        EXPECT_NE(message.find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << message;
}

// Level files in a content folder of its own; the previous content root comes back after.
class SaveHelperLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before SetContentRoot below replaces it, or TearDown would restore the
        // temporary folder.
        previousRoot_ = Resources::ContentRoot();
        // The random number keeps apart runs of the same test at the same time, and the test name
        // keeps apart the tests of one run.
        root_ = std::filesystem::temp_directory_path() /
                ("pb-levels-" + std::to_string(std::random_device{}()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the root as well as "Stages"; an ofstream does not create missing folders, so
        // WriteStage depends on this.
        std::filesystem::create_directories(root_ / "Stages");
        Resources::SetContentRoot(root_);
    }
    void TearDown() override {
        Resources::SetContentRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }
    void WriteStage(const std::string& name, const std::string& text) {
        // Binary mode keeps line endings as given, which matters for the blank text with "\r\n" in
        // it. The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and a load right after sees all of it.
        std::ofstream(root_ / "Stages" / (name + ".json"), std::ios::binary) << text;
    }

    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
};

// The record that both files of the first load test must produce. Its fractions (1.5, 0.25, -8.5)
// are exact in binary, so comparing with == does not depend on rounding.
LevelModel ThreePinLevel() {
    LevelModel m;
    m.StartScore = 50;
    m.Pins = {Pin{V(0, 0, 0), PinType::Neutral, 10, false},
              Pin{V(1.5f, 0, -2), PinType::EnemyAdd, 7, true},
              Pin{V(3, 0.25f, 4), PinType::MultX3, 0, false}};
    m.FirstPinIndex = 0;
    m.CameraShift = V(0, 12, -8.5f);
    return m;
}

// The kinds 0, 4 and 3 of the first file stand for Neutral, EnemyAdd and MultX3. The second file
// also leaves out FirstPinIndex and the last pin's IfHasCrown, so the match relies on their
// defaults, 0 and false.
TEST_F(SaveHelperLoadTest, KindsAsNumbersOrNamesLoadTheSameRecordAndExtraKeysAreIgnored) {
    WriteStage("ByNumber", R"({
  "StartScore": 50,
  "Pins": [
    {"P": {"x": 0, "y": 0, "z": 0}, "Type": 0, "Score": 10, "IfHasCrown": false},
    {"P": {"x": 1.5, "y": 0, "z": -2}, "Type": 4, "Score": 7, "IfHasCrown": true},
    {"P": {"x": 3, "y": 0.25, "z": 4}, "Type": 3, "Score": 0, "IfHasCrown": false}
  ],
  "FirstPinIndex": 0,
  "CameraShift": {"x": 0, "y": 12, "z": -8.5}
})");
    // Kind names in any case, keys in other cases, and keys no field has at every level.
    WriteStage("ByName", R"({
  "Author": "someone", "startscore": 50, "Version": [1, 2],
  "pins": [
    {"p": {"X": 0, "y": 0, "z": 0, "w": 9}, "type": "neutral", "Score": 10, "Glow": true},
    {"P": {"x": 1.5, "y": 0, "z": -2}, "Type": "EnemyAdd", "score": 7, "ifhascrown": true,
     "Note": {"deep": [null]}},
    {"P": {"x": 3, "y": 0.25, "z": 4}, "Type": "MULTX3", "Score": 0}
  ],
  "cameraShift": {"x": 0, "Y": 12, "z": -8.5}
})");
    LogCapture log;
    LevelModel byNumber = SaveHelper::LoadObject<LevelModel>("ByNumber");
    LevelModel byName = SaveHelper::LoadObject<LevelModel>("ByName");
    EXPECT_EQ(byNumber, ThreePinLevel());
    EXPECT_EQ(byName, ThreePinLevel());
    // Compares the whole list, so an extra line, a missing one or another order fails. The name is
    // logged as it was passed in, without folder or extension.
    EXPECT_EQ(log.Of(LogType::Log),
              (std::vector<std::string>{"File loaded: ByNumber", "File loaded: ByName"}));
}

TEST_F(SaveHelperLoadTest, EveryLoadIsAFreshRecord) {
    WriteStage("Stage1", SaveHelper::ToJson(ThreePinLevel()));
    LogCapture log;
    LevelModel a = SaveHelper::LoadObject<LevelModel>("Stage1");
    // Changes both a pin's field and the length of the list, so a second load that shared anything
    // with the first record would differ from the expected one.
    a.Pins[1].Score = 999;
    a.Pins.pop_back();
    LevelModel b = SaveHelper::LoadObject<LevelModel>("Stage1");
    EXPECT_EQ(b, ThreePinLevel());
}

TEST_F(SaveHelperLoadTest, BlankFilesGiveADefaultRecord) {
    struct Case {
        const char* text;
        bool logged; // an empty file is returned before anything is read from it
    };
    // The third text is a UTF-8 byte order mark and a newline: it counts as blank, but unlike the
    // empty file it is logged as loaded.
    for (Case c : {Case{"", false}, Case{"  \n\t\r\n", true}, Case{"\xEF\xBB\xBF\n", true},
                   Case{"{}", true}}) {
        // Opening the stream truncates, so each round replaces the text of the round before under
        // the same name.
        WriteStage("Blank", c.text);
        LogCapture log;
        LevelModel m = SaveHelper::LoadObject<LevelModel>("Blank");
        EXPECT_EQ(m, LevelModel{}) << '"' << c.text << '"';
        EXPECT_TRUE(m.Pins.empty());
        EXPECT_EQ(m.FirstPinIndex, 0);
        EXPECT_FALSE(m.CameraShift.has_value());
        EXPECT_EQ(log.Of(LogType::Log), c.logged ? std::vector<std::string>{"File loaded: Blank"}
                                                 : std::vector<std::string>{})
            << '"' << c.text << '"';
    }
}

TEST_F(SaveHelperLoadTest, MissingOrUnusableNamesThrowAndLogNoLoad) {
    WriteStage("Stage1", "{}");
    // Lies where "../Outside" would lead from "Stages", so the refusal below has to come from the
    // name and not from a missing file.
    std::ofstream(root_ / "Outside.json") << "{}";
    // Sparse: refused by its size, never read.
    WriteStage("Huge", "{}");
    // Grows the existing file to 2^30 = 1073741824 bytes, the size quoted in the expected message;
    // the limit there, 4194304, is 4 * 2^20. resize_file needs the file to exist, hence the small
    // write before it.
    std::filesystem::resize_file(root_ / "Stages" / "Huge.json", std::uintmax_t{1} << 30);
    struct Case {
        const char* name;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"Stage9", {"Level \"Stage9\": ", "no level file \"Stages/Stage9\""}},
        {"", {"Level \"\": ", "not a usable level name"}},
        {"../Outside", {"Level \"../Outside\": ", "not a usable level name"}},
        {"Sub\\Stage1", {"not a usable level name"}},
        {"Huge",
         {"Level \"Huge\": ",
          "\"Stages/Huge\" cannot be read: too large (1073741824 bytes, at most 4194304)"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ExpectContainsAll(LoadErrorOf([&] { SaveHelper::LoadObject<LevelModel>(c.name); }),
                          c.parts);
        EXPECT_EQ(log.Count(LogType::Log), 0) << c.name;
    }
}

TEST(SaveHelperParseTest, BadTextsNameTheLevelThePlaceAndTheValue) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // Columns count from 1. The first text has 10 characters, so its error is at column 11, just
    // past the end; in "[ tru ]" column 16 is the space found where the "e" was due. Among the
    // numbers, 2147483648 is one more than an int holds, and 18446744073709551616 is 2^64, too
    // large for a 64-bit integer, so the message shows it in floating-point form. Paths repeat a
    // key as the text spells it: "camerashift" stays in lower case.
    const Case cases[] = {
        // Not JSON: line and column of the character the parser stopped at.
        {R"({"Pins": [)", {"not valid JSON at line 1, column 11 (", "unexpected end of input"}},
        {"{\n  \"StartScore\": 5,\n  \"Pins\": [ tru ]\n}",
         {"not valid JSON at line 3, column 16 (", "invalid literal"}},
        {"{\"StartScore\": 5}\nx", {"not valid JSON at line 2, column 1 ("}},
        {"{\n\"StartScore\": 1e400}", {"not valid JSON at line 2, column 19 (", "1e400"}},
        // Not an object at the top.
        {"[1, 2]", {"the text is an array; expected a JSON object"}},
        {"null", {"the text is null; expected a JSON object"}},
        {"\"Stage\"", {"the text is \"Stage\"; expected a JSON object"}},
        // Wrong types.
        {R"({"Pins": {}})", {"Pins is an object; expected an array"}},
        {R"({"Pins": [{}, 5]})", {"Pins[1] is 5; expected a pin object"}},
        {R"({"Pins": [{"P": [1, 2, 3]}]})", {"Pins[0].P is an array; expected an object"}},
        {R"({"Pins": [{"P": {"x": 0, "z": "1"}}]})", {"Pins[0].P.z is \"1\"; expected a number"}},
        {R"({"Pins": [{"IfHasCrown": 1}]})", {"Pins[0].IfHasCrown is 1; expected true or false"}},
        {R"({"camerashift": 3})", {"camerashift is 3; expected an object"}},
        {R"({"StartScore": null})", {"StartScore is null; expected a whole number"}},
        {R"({"Pins": [{"Score": "12"}]})", {"Pins[0].Score is \"12\"; expected a whole number"}},
        // Numbers that do not fit their field.
        {R"({"Pins": [{"Score": 12.5}]})", {"Pins[0].Score is 12.5; expected a whole number"}},
        {R"({"StartScore": 2147483648})",
         {"StartScore is 2147483648; expected a whole number from -2147483648 to 2147483647"}},
        {R"({"FirstPinIndex": -2147483649})", {"FirstPinIndex is -2147483649; expected"}},
        {R"({"FirstPinIndex": 18446744073709551616})", {"FirstPinIndex is 1.8446744073709552e+19"}},
        {R"({"CameraShift": {"y": 1e39}})",
         {"CameraShift.y is 1e+39; expected a number within float range"}},
        {R"({"CameraShift": {"x": -3.4028236e38}})", {"CameraShift.x is -3.4028236e+38; expected"}},
        // Kinds.
        {R"({"Pins": [{}, {}, {"Type": "Dragon"}]})",
         {"Pins[2].Type is \"Dragon\"; expected 0..4 or one of Neutral, Enemy, MultX2, MultX3, "
          "EnemyAdd"}},
        {R"({"Pins": [{"Type": 5}]})", {"Pins[0].Type is 5; expected 0..4"}},
        {R"({"Pins": [{"Type": -1}]})", {"Pins[0].Type is -1; expected 0..4"}},
        {R"({"Pins": [{"Type": 1.5}]})", {"Pins[0].Type is 1.5; expected 0..4"}},
        {R"({"Pins": [{"Type": "2"}]})", {"Pins[0].Type is \"2\"; expected 0..4"}},
        {R"({"Pins": [{"Type": true}]})", {"Pins[0].Type is true; expected 0..4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message = LoadErrorOf([&] { SaveHelper::ParseLevel(c.text, "Stage3"); });
        // With position 0, rfind can match only at the very start, so this demands the prefix
        // there and not just somewhere in the message.
        EXPECT_EQ(message.rfind("Level \"Stage3\": ", 0), 0u) << message;
        ExpectContainsAll(message, c.parts);
    }
    // The table checks fragments; this one compares a complete message, so stray text before,
    // between or after the parts would show.
    EXPECT_EQ(
        LoadErrorOf([] { SaveHelper::ParseLevel(R"({"Pins": [{"Score": 12.5}]})", "Stage3"); }),
        "Level \"Stage3\": Pins[0].Score is 12.5; expected a whole number");
}

// Refused before the parser builds a tree, whose copies and dumps recurse once per level.
TEST(SaveHelperParseTest, TextsBeyondTheLimitsAreRefusedAndTheLimitsThemselvesLoad) {
    // Puts the comma before each pin but the first, since JSON allows no trailing comma.
    auto pins = [](std::size_t count) {
        std::string text = "{\"Pins\": [";
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string("{\"Score\": 1}");
        return text + "]}";
    };
    // A depth of 3 gives {"Extra": [[]]}: the object and two arrays. No field is called "Extra",
    // so the limit also covers values that are otherwise ignored.
    auto nested = [](std::size_t depth) { // the object itself is the first level
        return "{\"Extra\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    // 4194304 spaces and then "{}" make 4194306 bytes. Without its length this would be a valid
    // blank level, so only the size can be the reason for refusal.
    auto oversized = [] {
        std::string text(4u << 20, ' ');
        return text.append("{}");
    };
    EXPECT_EQ(SaveHelper::ParseLevel(pins(LevelJson::kMaxPins), "Big").Pins.size(),
              LevelJson::kMaxPins);
    EXPECT_NO_THROW(SaveHelper::ParseLevel(nested(64), "Deep"));

    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"pins", pins(LevelJson::kMaxPins + 1), "Pins holds 1001 pins; a level has at most 1000"},
        {"depth", nested(65), "the text is nested deeper than 64 levels"},
        {"a hundred thousand levels", nested(100000), "nested deeper than 64 levels"},
        {"size", oversized(), "the text is over 4194304 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectContainsAll(LoadErrorOf([&] { SaveHelper::ParseLevel(c.text, "Stage3"); }),
                          {"Level \"Stage3\": ", c.reason});
    }
}

TEST(SaveHelperParseTest, LenientReadingKeepsDefaultsAndDoesNotJudgePlayability) {
    struct Case {
        const char* text;
        LevelModel expected;
    };
    // Entry 7 with pins 0 to 2 is kept as read. Whether a level can be played is for LevelSolver,
    // which answers NotPlayable for an entry out of range.
    LevelModel threePinsEntrySeven;
    threePinsEntrySeven.Pins.resize(3);
    threePinsEntrySeven.FirstPinIndex = 7;
    LevelModel startScore2;
    startScore2.StartScore = 2;
    LevelModel startScore3;
    startScore3.StartScore = 3;
    LevelModel scoreOnly;
    scoreOnly.Pins = {Pin{V(), PinType::Neutral, 3, false}};
    LevelModel wholeFloats;
    wholeFloats.StartScore = 12;
    wholeFloats.Pins = {Pin{V(), PinType::MultX2, -4, false}};
    // A null for Pins, CameraShift or P reads like an absent key, while a null StartScore is an
    // error in the test of bad texts. Numbers written as 12.0, 2.0 or -4e0 pass because their
    // value is whole; 12.5 does not.
    const Case cases[] = {
        {R"({"Pins": [{}, {}, {}], "FirstPinIndex": 7})", threePinsEntrySeven},
        {R"({"Pins": null, "CameraShift": null})", LevelModel{}},
        {R"({"Pins": [{"P": null, "Score": 3}]})", scoreOnly},
        // The exact key wins wherever it is; otherwise the first key that matches.
        {R"({"startscore": 1, "StartScore": 2})", startScore2},
        {R"({"STARTSCORE": 3, "startScore": 4})", startScore3},
        {R"({"StartScore": 12.0, "Pins": [{"Type": 2.0, "Score": -4e0}]})", wholeFloats},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveHelper::ParseLevel(c.text, "Stage"), c.expected) << c.text;
}

TEST(SaveHelperJsonTest, WritesTheFileLayout) {
    LevelModel m;
    m.StartScore = 50;
    m.Pins = {Pin{V(1.5f, 0, -0.1f), PinType::EnemyAdd, 7, true}};
    m.FirstPinIndex = 0;
    m.CameraShift = V(0, 12, -8);
    // Compared byte for byte: two-space indents, kinds as numbers, whole floats with ".0", and a
    // final newline. The -0.1 must come out in its short form, not as the longer digits the float
    // has once widened to double.
    EXPECT_EQ(SaveHelper::ToJson(m), R"({
  "StartScore": 50,
  "Pins": [
    {
      "P": {
        "x": 1.5,
        "y": 0.0,
        "z": -0.1
      },
      "Type": 4,
      "Score": 7,
      "IfHasCrown": true
    }
  ],
  "FirstPinIndex": 0,
  "CameraShift": {
    "x": 0.0,
    "y": 12.0,
    "z": -8.0
  }
}
)");
}

TEST(SaveHelperJsonTest, WrittenLevelsReadBackEqual) {
    // The shortest spelling of this float reads back through a double as its neighbour.
    const float awkward = 7.038531e-26f;
    // Confirms the premise: read as a double and then narrowed, the text misses the float. If this
    // held no longer, the round trip below would not exercise that case.
    EXPECT_NE(static_cast<float>(std::strtod("7.038531e-26", nullptr)), awkward);

    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    LevelModel full;
    full.StartScore = std::numeric_limits<int>::min();
    full.Pins = {
        Pin{V(0.1f, -0.0f, 123456.789f), PinType::Neutral, 0, false},
        Pin{V(awkward, -awkward, 1e-7f), PinType::Enemy, std::numeric_limits<int>::max(), true},
        Pin{V(big, -big, tiny), PinType::MultX2, -5, false},
        Pin{V(1.0f / 3.0f, 2.0f / 3.0f, 1e30f), PinType::MultX3, 0, true},
        Pin{V(-7, 8, 9), PinType::EnemyAdd, 42, false}};
    full.FirstPinIndex = 12;
    // 16777217 is 2^24 + 1, which a float cannot hold; the literal is already 16777216 when it is
    // stored, and that is the value that must survive.
    full.CameraShift = V(0.3f, 16777217.0f, -1e-30f);
    LevelModel noCamera = full;
    noCamera.CameraShift.reset();

    for (const LevelModel& m : {LevelModel{}, full, noCamera}) {
        std::string text = SaveHelper::ToJson(m);
        EXPECT_EQ(SaveHelper::ParseLevel(text, "RoundTrip"), m) << text;
    }
    // A record without a camera leaves the key out altogether instead of writing null, though the
    // reader would accept either.
    EXPECT_EQ(SaveHelper::ToJson(noCamera).find("CameraShift"), std::string::npos);
}

TEST(SaveHelperJsonTest, RecordsNoFileCanHoldAreRefused) {
    LevelModel notFinite = ThreePinLevel();
    // JSON has no spelling for NaN or infinity, so such a value must be refused when writing; the
    // message has to give the path to the field.
    notFinite.Pins[2].P.y = std::numeric_limits<float>::quiet_NaN();
    LevelModel badCamera = ThreePinLevel();
    badCamera.CameraShift->x = std::numeric_limits<float>::infinity();
    LevelModel badKind = ThreePinLevel();
    // The kinds run from 0 to 4, so 9 is a value the reader would reject in a file.
    badKind.Pins[1].Type = static_cast<PinType>(9);
    struct Case {
        LevelModel model;
        const char* part;
    };
    for (const Case& c : {Case{notFinite, "Pins[2].P.y"}, Case{badCamera, "CameraShift.x"},
                          Case{badKind, "Pins[1].Type is 9"}}) {
        // ToJson reports through std::invalid_argument, so LoadErrorOf, which catches
        // LevelLoadError, does not serve here.
        try {
            SaveHelper::ToJson(c.model);
            ADD_FAILURE() << "no error for " << c.part;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.part), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace game
