/*
 * Checks which values survive when prefs.json or its backup is missing, damaged, unreadable for a
 * while or impossible to write. Many tests save level 1 and then level 2, which leaves 1 in the
 * backup and 2 in the main file, and then spoil a file and open a store. The level read back tells
 * which file was used, and the captured log tells why. A following set makes the store write,
 * which is when damaged files are expected to be moved aside. Where a test reopens the folder, the
 * first store is destroyed beforehand, so the second starts from what was left on disk.
 */
#include "engine/store/KeyValueStore.h"

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// The test framework builds a new fixture for each test, so files and log lines do not carry over
// from one test to the next.
class KeyValueStoreRecoveryTest : public ::testing::Test {
protected:
    std::filesystem::path Main() const { return dir / "prefs.json"; }
    std::filesystem::path Backup() const { return dir / "prefs.json.bak"; }
    std::filesystem::path Damaged() const { return dir / "prefs.json.damaged"; }

    // Leaves level 1 in the backup and level 2 in the main file.
    void SaveTwoVersions() {
        // Each set writes at once and keeps the file before it as the backup, so two sets give two
        // versions. The store is local and is gone before the caller changes the files.
        KeyValueStore store(dir.path());
        store.SetInt("level", 1);
        store.SetInt("level", 2);
    }

    TempFolder dir;
    // Captures from the start of the test; tests that count lines exactly clear it after their
    // setup.
    LogCapture log;
};

// Uses up the process's file descriptors while it lives, so every open fails for a while.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        low.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &low);
        // open returns the lowest free number and fails once that would reach 64. With 0, 1 and 2
        // in use, the loop would hold 3 to 63, which is 61 descriptors.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            held_.push_back(fd);
    }
    // Gives back the descriptors and then the old limit, so files can be opened again as soon as
    // the object's scope ends.
    ~NoDescriptorsLeft() {
        for (int fd : held_)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> held_;
};

TEST_F(KeyValueStoreRecoveryTest, AFileThatCannotBeReadForAMomentIsNeitherSetAsideNorLost) {
    SaveTwoVersions();
    // The optional lets the store be built during the shortage and still be alive after it.
    std::optional<KeyValueStore> store;
    {
        NoDescriptorsLeft exhausted;
        // Neither file can be opened at this point, so the store starts without the saved level.
        store.emplace(dir.path());
        store->SetInt("crowns", 3); // cannot be written now either
        EXPECT_FALSE(store->Saved());
    }
    EXPECT_GE(log.CountWith(LogType::Error, {"cannot read", "prefs.json"}), 1);
    // The first write that can succeed must read the file again and merge it with memory. Writing
    // memory alone would leave crowns and sound and lose level 2.
    store->SetInt("sound", 1);
    EXPECT_TRUE(store->Saved());
    EXPECT_EQ(store->GetInt("level"), 2); // the file's progress is back in memory
    store.reset();

    KeyValueStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("level"), 2);
    EXPECT_EQ(reopened.GetInt("crowns"), 3);
    EXPECT_EQ(reopened.GetInt("sound"), 1);
    // Failing to open a file says nothing about its contents, so neither file may be treated as
    // damaged.
    EXPECT_FALSE(std::filesystem::exists(Damaged()));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bak.damaged"));
}

TEST_F(KeyValueStoreRecoveryTest, EachDamagedFileIsKeptUnderItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        // Round 0 ends with a good main file, which round 1 spoils again while the first damaged
        // copy still has its name.
        WriteText(Main(), "{ broken " + std::to_string(round));
        KeyValueStore store(dir.path());
        store.SetInt("level", round);
    }
    EXPECT_EQ(ReadText(Damaged()), "{ broken 0");
    // The plain name was taken in round 0, so the second copy gets a number and the first is not
    // overwritten.
    EXPECT_EQ(ReadText(dir / "prefs.json.damaged.2"), "{ broken 1");
}

TEST_F(KeyValueStoreRecoveryTest, BackupHoldsThePreviousVersion) {
    SaveTwoVersions();
    EXPECT_EQ(nlohmann::json::parse(ReadText(Main()))["ints"]["level"], 2);
    EXPECT_EQ(nlohmann::json::parse(ReadText(Backup()))["ints"]["level"], 1);
}

TEST_F(KeyValueStoreRecoveryTest, TruncatedMainFileRecoversFromBackupAndKeepsItAside) {
    SaveTwoVersions();
    const std::string full = ReadText(Main());
    // Half of the text lacks its closing braces, so it cannot parse, although its beginning looks
    // right.
    const std::string truncated = full.substr(0, full.size() / 2);
    WriteText(Main(), truncated);
    const std::string goodBackup = ReadText(Backup());

    {
        KeyValueStore store(dir.path());
        // Level 1 can only come from the backup; the main file held 2.
        EXPECT_EQ(store.GetInt("level"), 1);
        EXPECT_EQ(log.CountWith(LogType::Error, {Main().string(), "not valid JSON"}), 1);
        EXPECT_EQ(log.CountWith(LogType::Warning, {"backup", Backup().string()}), 1);

        // The first write sets the damaged file aside and leaves the good backup alone.
        store.SetInt("score", 5);
        EXPECT_EQ(ReadText(Damaged()), truncated);
        // Backing up the main file as usual here would replace the one good copy with the
        // truncated text.
        EXPECT_EQ(ReadText(Backup()), goodBackup);

        // From now on the main file is good again and backs up as usual.
        store.SetInt("score", 6);
        // The second write backs up what the first one wrote, hence score 5 and not 6.
        EXPECT_EQ(nlohmann::json::parse(ReadText(Backup()))["ints"]["score"], 5);
    }
    log.Clear();
    KeyValueStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("level"), 1);
    EXPECT_EQ(reopened.GetInt("score"), 6);
    // A start from good files logs nothing at all, so any line here would mean that the repair was
    // incomplete.
    EXPECT_TRUE(log.Lines().empty());
}

// Contents a main file can have that make it unusable.
TEST_F(KeyValueStoreRecoveryTest, EveryKindOfDamageFallsBackToTheBackup) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The binary text is given its length, 4, because a C string would end at its leading zero
    // byte. The last two cases pass their limits narrowly: 65 arrays against 64 levels, and
    // 4194304 letters plus the JSON around them against 4194304 bytes.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"cut off", "{\"ints\": {\"level\": 2", "not valid JSON"},
        {"not json", "level=2\n", "not valid JSON"},
        {"binary", std::string("\0\xff\x13\x37", 4), "not valid JSON"},
        {"array", "[1, 2]", "top level is an array"},
        {"null", "null", "top level is a null"},
        {"ints not an object", "{\"ints\": [2]}", "\"ints\" is an array"},
        {"strings not an object", "{\"strings\": 5}", "\"strings\" is a number"},
        {"too deep", "{\"x\": " + std::string(65, '[') + std::string(65, ']') + "}",
         "nested deeper than 64 levels"},
        {"too large", "{\"strings\": {\"s\": \"" + std::string(4u << 20, 'a') + "\"}}",
         "over 4194304 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's files, its damaged copy included. Otherwise this case's copy
        // would get a numbered name and the check at the end would read the old one.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(entry.path());
        SaveTwoVersions();
        WriteText(Main(), c.text);
        // SaveTwoVersions and earlier cases may have logged; the exact count below is for this
        // load alone.
        log.Clear();

        KeyValueStore store(dir.path());
        EXPECT_EQ(store.GetInt("level"), 1);
        EXPECT_EQ(log.CountWith(LogType::Error, {Main().string(), c.reason}), 1);
        store.SetInt("after", 1);
        // The copy must match byte for byte, even when it is empty or contains a zero byte.
        EXPECT_EQ(ReadText(Damaged()), c.text);
    }
}

// Re-writing a kept unknown section recursed once per level: this file crashed every start.
TEST_F(KeyValueStoreRecoveryTest, AnUnknownSectionNestedAHundredThousandDeepIsSetAside) {
    SaveTwoVersions();
    const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    WriteText(Main(), deep);
    log.Clear();

    KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetInt("level"), 1); // the backup's
    // The reason is the same as for 65 levels, so the file is refused while loading and its
    // section never reaches the writer.
    EXPECT_EQ(log.CountWith(LogType::Error, {Main().string(), "nested deeper than 64 levels"}), 1);
    EXPECT_EQ(log.CountWith(LogType::Warning, {"loaded the backup"}), 1);
    // The write continues from the backup's values, and the refused file is moved aside whole.
    store.SetInt("level", 3);
    EXPECT_TRUE(store.Saved());
    EXPECT_EQ(ReadText(Damaged()), deep);
    EXPECT_EQ(nlohmann::json::parse(ReadText(Main()))["ints"]["level"], 3);
}

// Pretty-printing can make a compact section grow past what the reader accepts; the store
// must not write a file its next start would refuse.
TEST_F(KeyValueStoreRecoveryTest, AnUnknownSectionThatWouldOutgrowTheFileIsLeftOut) {
    std::string future = "[";
    // Each element takes about 50 bytes here, some 185000 in all. With each bracket on its own
    // line and two spaces per level it would take over 1400, more than 5 million in all. The
    // nesting is 26 levels, so the depth limit plays no part.
    for (int i = 0; i < 3700; ++i)
        future += (i ? "," : "") + std::string(24, '[') + "0" + std::string(24, ']');
    future += "]";
    const std::string text = "{\"ints\": {\"level\": 4}, \"future\": " + future + "}";
    // A text over the limit would be refused on loading, and the test would no longer reach the
    // rewrite it is about.
    ASSERT_LT(text.size(), 4u << 20);
    WriteText(Main(), text);
    {
        KeyValueStore store(dir.path());
        EXPECT_EQ(store.GetInt("level"), 4);
        store.SetInt("level", 5);
        // Leaving the section out still counts as a successful save; the warning is what tells of
        // the loss.
        EXPECT_TRUE(store.Saved());
        EXPECT_EQ(log.CountWith(LogType::Warning, {"left out", "\"future\"", "over 4194304"}), 1);
    }
    log.Clear();
    KeyValueStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("level"), 5);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(KeyValueStoreRecoveryTest, MissingMainFileUsesTheBackup) {
    SaveTwoVersions();
    std::filesystem::remove(Main());
    KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetInt("level"), 1);
    // A missing main file beside a backup is logged as an error, not taken for a first start with
    // nothing saved.
    EXPECT_EQ(log.CountWith(LogType::Error, {Main().string(), "missing"}), 1);
}

TEST_F(KeyValueStoreRecoveryTest, GarbageInBothFilesGivesDefaultsAndTheNextSetWorks) {
    WriteText(Main(), "garbage one");
    WriteText(Backup(), "{\"ints\": ");
    {
        KeyValueStore store(dir.path());
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_EQ(store.GetInt("level", 4), 4);
        // The colon matters: the backup's path begins with the main file's path, so without it a
        // line about prefs.json.bak could match too.
        EXPECT_EQ(log.CountWith(LogType::Error, {"cannot use " + Main().string() + ":"}), 1);
        EXPECT_EQ(log.CountWith(LogType::Error, {Backup().string(), "default values"}), 1);

        store.SetInt("level", 9);
        EXPECT_TRUE(store.Saved());
        EXPECT_EQ(ReadText(Damaged()), "garbage one");
        // With no good version to fall back on, both texts are still kept, each under its own
        // name.
        EXPECT_EQ(ReadText(dir / "prefs.json.bak.damaged"), "{\"ints\": ");
    }
    log.Clear();
    KeyValueStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("level"), 9);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(KeyValueStoreRecoveryTest, WrongTypedValuesAreSkippedAndUnknownSectionsKept) {
    // Six values are unusable: b, c, big, g and t for their type or range, and the "a" in floats
    // because ints already has that key. The whole number 2 for "f" is accepted as a float.
    WriteText(Main(), R"({
      "ints": {"a": 1, "b": "x", "c": 1.5, "big": 99999999999, "neg": -7},
      "floats": {"f": 2, "g": true, "h": 0.25, "a": 3.0},
      "strings": {"s": "ok", "t": 3},
      "future": {"x": [1, 2.5e300, "y"], "z": 0.1}
    })");
    {
        KeyValueStore store(dir.path());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetInt("neg"), -7);
        EXPECT_EQ(store.GetFloat("f"), 2.0f);
        EXPECT_EQ(store.GetFloat("h"), 0.25f);
        EXPECT_EQ(store.GetString("s"), "ok");
        // Five names for six ignored values: "a" is missing from this list because its int was
        // loaded.
        for (const char* skipped : {"b", "c", "big", "g", "t"})
            EXPECT_FALSE(store.HasKey(skipped)) << skipped;
        EXPECT_EQ(log.Count(LogType::Error), 0);
        ASSERT_EQ(log.Count(LogType::Warning), 1); // one line for all of them
        EXPECT_EQ(log.CountWith(LogType::Warning, {"ignored 6", "ints.\"b\" (a string)"}), 1);

        // Without a change the file would not be rewritten, and finding "future" in it would prove
        // nothing.
        store.SetInt("a", 2);
    }
    auto j = nlohmann::json::parse(ReadText(Main()));
    // Both sides are parsed, so spacing does not matter. 2.5e300 is beyond a float's range and
    // must come through unchanged.
    EXPECT_EQ(j["future"], nlohmann::json::parse(R"({"x": [1, 2.5e300, "y"], "z": 0.1})"));
    EXPECT_EQ(j["ints"]["a"], 2);
}

TEST_F(KeyValueStoreRecoveryTest, NumbersBeyondFloatRangeDoNotSpoilTheFile) {
    // A float ends near 3.4e38, so 1e300 has no finite float value. That entry alone is dropped,
    // and its neighbours still load.
    WriteText(Main(), R"({"floats": {"huge": 1e300, "ok": 0.3}, "ints": {"n": 4}})");
    KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetFloat("ok"), 0.3f);
    EXPECT_EQ(store.GetInt("n"), 4);
    EXPECT_FALSE(store.HasKey("huge"));
    EXPECT_EQ(log.CountWith(LogType::Warning, {"floats.\"huge\" (out of float range)"}), 1);
}

TEST_F(KeyValueStoreRecoveryTest, LeftoverTemporaryFilesAreHarmless) {
    SaveTwoVersions();
    // Half-written files like these are what a crash during a write can leave. They must not be
    // loaded, and must not block the next write that needs their names.
    WriteText(dir / "prefs.json.tmp", "{\"ints\": {\"le");
    WriteText(dir / "prefs.json.bak.tmp", "half");
    {
        KeyValueStore store(dir.path());
        EXPECT_EQ(store.GetInt("level"), 2);
        store.SetInt("level", 3);
        EXPECT_TRUE(store.Saved());
    }
    EXPECT_EQ(KeyValueStore(dir.path()).GetInt("level"), 3);
    // The new backup is the previous main file, so the leftover "half" was not moved into its
    // place.
    EXPECT_EQ(nlohmann::json::parse(ReadText(Backup()))["ints"]["level"], 2);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(KeyValueStoreRecoveryTest, FailedWritesAreLoggedAndKeptInMemoryUntilTheyCanBeSaved) {
    // A regular file where the folder should be: no user, not even root, can write there.
    const auto blocker = dir / "blocker";
    WriteText(blocker, "");
    const auto folder = blocker / "data";
    {
        KeyValueStore store(folder);
        // Callers set values without expecting an exception, so a failed write has to be reported
        // through Saved() and the log.
        EXPECT_NO_THROW(store.SetInt("level", 3));
        EXPECT_NO_THROW(store.SetString("name", "n"));
        EXPECT_FALSE(store.Saved());
        EXPECT_EQ(store.GetInt("level"), 3);
        EXPECT_FALSE(store.Save());
        // Each retry fails the same way: one line says so, not one per change.
        EXPECT_EQ(log.CountWith(LogType::Error, {"could not save", folder.string()}), 1);

        // With the file gone, both missing folder levels can be created, and the retry needs no
        // new change, just Save().
        std::filesystem::remove(blocker);
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.Saved());
        EXPECT_EQ(log.CountWith(LogType::Log, {"saved", "again"}), 1);
    }
    KeyValueStore reopened(folder);
    EXPECT_EQ(reopened.GetInt("level"), 3);
    EXPECT_EQ(reopened.GetString("name"), "n");
}

TEST_F(KeyValueStoreRecoveryTest, AChangeAfterAFailedWriteSavesEverything) {
    const auto blocker = dir / "blocker";
    WriteText(blocker, "");
    {
        // Here the blocking file is the data folder's own path, so the store must make the folder
        // once the file is removed.
        KeyValueStore store(blocker);
        store.SetInt("a", 1);
        std::filesystem::remove(blocker);
        // The write for "b" must also bring "a", whose own write failed.
        store.SetInt("b", 2);
        EXPECT_TRUE(store.Saved());
    }
    KeyValueStore reopened(blocker);
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

TEST_F(KeyValueStoreRecoveryTest, SettingTheSameValueRetriesAFailedWrite) {
    const auto blocker = dir / "blocker";
    WriteText(blocker, "");
    {
        KeyValueStore store(blocker);
        store.SetInt("a", 1);
        std::filesystem::remove(blocker);
        // The value equals the one in memory, so a shortcut for unchanged values must also ask
        // whether the last write succeeded. Otherwise "a" would stay off the disk.
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Saved());
    }
    EXPECT_EQ(KeyValueStore(blocker).GetInt("a"), 1);
}

} // namespace
} // namespace engine
