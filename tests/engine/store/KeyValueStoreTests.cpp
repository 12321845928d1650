/*
 * Checks the store's everyday behaviour: typed reads, sets and deletes, the exact text of
 * prefs.json, and values surviving a reopen. A set is on disk when it returns, so a test can read
 * the file while its store is still open. To prove that a value was saved and not just remembered,
 * tests open another KeyValueStore on the same folder. The fixture gives each test a fresh folder
 * and a captured log, which also shows that ordinary use raises no errors.
 */
#include "engine/store/KeyValueStore.h"

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder dir;
    LogCapture log;
};

TEST_F(KeyValueStoreTest, OpeningCreatesNothingAndMissingKeysGiveDefaults) {
    const auto folder = dir / "not-yet";
    KeyValueStore store(folder);
    EXPECT_EQ(store.FilePath(), folder / "prefs.json");
    // Opening a store and reading its path leave the disk alone; the folder first appears with the
    // set at the end of this test.
    EXPECT_FALSE(std::filesystem::exists(folder));

    EXPECT_FALSE(store.HasKey("level_num"));
    EXPECT_EQ(store.GetInt("level_num"), 0);
    EXPECT_EQ(store.GetInt("level_num", 7), 7);
    EXPECT_EQ(store.GetFloat("volume"), 0.0f);
    EXPECT_EQ(store.GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "anon"), "anon");
    // Saved means that no change is waiting to be written, so it is true even while no file
    // exists.
    EXPECT_TRUE(store.Saved());
    EXPECT_TRUE(log.Lines().empty());

    store.SetInt("level_num", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "prefs.json"));
}

TEST_F(KeyValueStoreTest, IntsRoundTripExactlyAcrossReopen) {
    // The list has both ends of the int range. The default 5 used in the reads is not in it, so a
    // lost key cannot pass for a stored value.
    const int values[] = {
        0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    {
        KeyValueStore store(dir.path());
        for (int v : values) {
            store.SetInt("i" + std::to_string(v), v);
            EXPECT_EQ(store.GetInt("i" + std::to_string(v), 5), v);
        }
    }
    KeyValueStore reopened(dir.path());
    for (int v : values)
        EXPECT_EQ(reopened.GetInt("i" + std::to_string(v), 5), v) << v;
}

TEST_F(KeyValueStoreTest, FloatsRoundTripBitForBitAcrossReopen) {
    // JSON has no number for the infinities or NaN, so the store needs its own way to write them.
    // The sum and the third need enough digits to come back exactly, and -0.0f has to keep its
    // sign.
    const float values[] = {0.0f,
                            -0.0f,
                            0.5f,
                            0.3f,
                            0.1f + 0.2f,
                            1.0f / 3.0f,
                            -123456.789f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    auto key = [](int i) { return "f" + std::to_string(i); };
    {
        KeyValueStore store(dir.path());
        int i = 0;
        for (float v : values)
            store.SetFloat(key(i++), v);
        EXPECT_TRUE(store.Saved());
    }
    KeyValueStore reopened(dir.path());
    int i = 0;
    for (float v : values) {
        float got = reopened.GetFloat(key(i), 99.0f);
        // NaN is unequal even to itself, so it gets its own test. The others are compared as bits,
        // because -0.0f == 0.0f would hide a lost sign.
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(got)) << key(i);
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(v))
                << key(i) << " wrote " << v << " read " << got;
        ++i;
    }
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
}

TEST_F(KeyValueStoreTest, ArbitraryKeysAndStringsRoundTrip) {
    // The empty string is a valid key as well. The length 10 keeps the null byte and the six
    // letters after it, which a plain literal would cut off.
    const std::string texts[] = {"",
                                 "plain",
                                 "quote \" backslash \\ slash /",
                                 "line\nbreak\ttab\rreturn",
                                 std::string("nul\0inside", 10),
                                 "\x01\x1f control",
                                 "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae",
                                 "../../etc/passwd",
                                 std::string(10000, 'x')};
    {
        KeyValueStore store(dir.path());
        for (const auto& t : texts)
            store.SetString(t, "value:" + t); // the text as key and as value
    }
    KeyValueStore reopened(dir.path());
    for (const auto& t : texts) {
        EXPECT_TRUE(reopened.HasKey(t));
        EXPECT_EQ(reopened.GetString(t), "value:" + t);
    }
    // Keys never turn into paths: the folder holds only the store's own files.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        auto name = entry.path().filename().string();
        // Temporary files are not on this list, so one left behind by a finished write fails the
        // test too.
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak" || name == "prefs.json.lock")
            << name;
    }
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefault) {
    KeyValueStore store(dir.path());
    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");

    // Nothing is converted between types: the int 3 is not read as 3.0, and the string 12 is not
    // parsed as a number.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("i"));
}

TEST_F(KeyValueStoreTest, SetReplacesAKeyOfAnyType) {
    {
        KeyValueStore store(dir.path());
        store.SetInt("k", 3);
        store.SetString("k", "three");
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_EQ(store.GetString("k"), "three");
        store.SetFloat("k", 3.5f);
        EXPECT_EQ(store.GetString("k", "gone"), "gone");
    }
    KeyValueStore reopened(dir.path());
    EXPECT_EQ(reopened.GetFloat("k"), 3.5f);
    EXPECT_EQ(reopened.GetInt("k", -1), -1);
    EXPECT_EQ(reopened.GetString("k", "gone"), "gone");
    // One key lives in one section only.
    auto j = nlohmann::json::parse(ReadText(reopened.FilePath()));
    // The key was an int, then a string, then a float, and only the last may remain. For a section
    // missing from the file, the json operator[] gives null, whose size is 0, so the check holds
    // whether empty sections are written or left out.
    EXPECT_EQ(j["ints"].size(), 0u);
    EXPECT_EQ(j["strings"].size(), 0u);
    EXPECT_EQ(j["floats"].size(), 1u);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        KeyValueStore store(dir.path());
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteKey("b");
        // Deleting a key that does not exist does nothing and logs no error, as the count at the
        // end confirms.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", 9.0f), 9.0f);
    }
    {
        KeyValueStore store(dir.path());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
    }
    // The version before DeleteAll, with a and c, is now the backup. The emptied main file must
    // still count as usable, or falling back would bring both keys to life again.
    KeyValueStore reopened(dir.path());
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("c"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(KeyValueStoreTest, FileIsPrettyJsonWithShortFloats) {
    KeyValueStore store(dir.path());
    store.SetInt("level_num", 3);
    store.SetFloat("SM_MusicVolume", 0.5f);
    store.SetFloat("SM_SoundVolume", 0.3f);
    store.SetString("seed", "abc");

    const std::string text = ReadText(store.FilePath());
    // Sections and keys come in alphabetical order, indented by two spaces, with one newline at
    // the end. 0.3f widened to a double would print as 0.30000001192092896, so the store has to
    // write the short form that still reads back as the same float.
    EXPECT_EQ(text, "{\n"
                    "  \"floats\": {\n"
                    "    \"SM_MusicVolume\": 0.5,\n"
                    "    \"SM_SoundVolume\": 0.3\n"
                    "  },\n"
                    "  \"ints\": {\n"
                    "    \"level_num\": 3\n"
                    "  },\n"
                    "  \"strings\": {\n"
                    "    \"seed\": \"abc\"\n"
                    "  }\n"
                    "}\n");
}

TEST_F(KeyValueStoreTest, InvalidUtf8IsRefusedAndDoesNotBlockLaterSaves) {
    KeyValueStore store(dir.path());
    store.SetString("bad-value", "\xff\xfe");
    store.SetInt("bad\xc3", 1);       // cut-off sequence
    store.SetInt("\xed\xa0\x80", 1);  // a surrogate
    store.SetFloat("\xc0\xaf", 1.0f); // overlong "/"
    // Each refused call logs one error and changes nothing. By default nlohmann's dump throws on
    // invalid UTF-8, so a bad string kept in memory could make every later save fail.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_FALSE(store.HasKey("bad-value"));

    store.SetInt("good", 2);
    EXPECT_TRUE(store.Saved());
    KeyValueStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("good"), 2);
    EXPECT_FALSE(reopened.HasKey("bad-value"));
}

TEST_F(KeyValueStoreTest, GlobalReopensInPlace) {
    KeyValueStore::OpenGlobal(dir / "a");
    KeyValueStore& global = KeyValueStore::Global();
    EXPECT_EQ(global.FilePath(), dir / "a" / "prefs.json");
    global.SetInt("x", 1);

    KeyValueStore::OpenGlobal(dir / "b");
    // The same object switches folders, so references taken earlier stay valid and now show the
    // data of folder b.
    EXPECT_EQ(&KeyValueStore::Global(), &global);
    EXPECT_EQ(global.FilePath(), dir / "b" / "prefs.json");
    EXPECT_FALSE(global.HasKey("x"));

    KeyValueStore::OpenGlobal(dir / "a");
    // x comes back because the set reached the disk of folder a before the switch.
    EXPECT_EQ(global.GetInt("x"), 1);
}

} // namespace
} // namespace engine
