/*
 * Checks that a folder's files are copied as one JSON snapshot into a single storage key and come
 * back from it at the next start. A typical test fills the fake storage, calls Restore and then
 * Attach on a mirror, and changes a KeyValueStore on the same folder, whose writes should then
 * reach the key. Faults are switched on and off through the fake's public fields while the mirror
 * lives. The outcome is read in three places: the stored snapshot, the captured log, and the
 * store's Saved and Problem.
 */
#include "engine/web/FolderMirror.h"

#include "engine/analytics/LineFile.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::LogCapture;
using testing::ReadLines;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// localStorage as the browser behaves: a quota over all values, reads that can be refused.
class MemoryStorage : public TextStorage {
public:
    // Open to the tests, which plant and inspect values here without passing the quota or the
    // refusals.
    std::map<std::string, std::string> values;
    std::size_t quota = std::numeric_limits<std::size_t>::max();
    bool refuseReads = false;
    bool refuseWrites = false; // storage switched off after the page loaded
    // Counts attempts, refused ones included, so zero proves that nobody even tried to write.
    int sets = 0;

    GetStatus Get(const std::string& key, std::string& value, std::string& error) override {
        // A refused read is Failed, not Missing: taking it for a missing key would look like a
        // first run and invite overwriting a good save.
        if (refuseReads) {
            error = "SecurityError: the operation is insecure";
            return GetStatus::Failed;
        }
        auto it = values.find(key);
        if (it == values.end())
            return GetStatus::Missing;
        value = it->second;
        return GetStatus::Found;
    }
    bool Set(const std::string& key, const std::string& value, std::string& error) override {
        ++sets;
        if (refuseWrites) {
            error = "SecurityError: the operation is insecure";
            return false;
        }
        // The size the storage would have after the write. The old value under the same key is
        // left out because it gets replaced, and the lengths of the keys are not counted. On
        // refusal the old value stays as it was.
        std::size_t total = value.size();
        for (const auto& [k, v] : values)
            total += k == key ? 0 : v.size();
        if (total > quota) {
            error = "QuotaExceededError: the quota has been exceeded";
            return false;
        }
        values[key] = value;
        return true;
    }
    // Succeeds for a missing key too, and ignores refuseWrites.
    bool Remove(const std::string& key, std::string&) override {
        values.erase(key);
        return true;
    }
};

// Builds a value in the form the mirror reads: a format number and a map from file name to the
// file's whole text.
std::string Snapshot(const std::map<std::string, std::string>& files) {
    nlohmann::json value = {{"format", 1}, {"files", files}};
    return value.dump();
}

nlohmann::json Files(const std::string& value) {
    return nlohmann::json::parse(value).at("files");
}

// The save is JSON inside JSON: the file's text is a string in the snapshot and has to be parsed a
// second time. A missing key, file or number throws from at(), which fails the test.
int StoredLevel(const MemoryStorage& storage, const std::string& key) {
    const std::string prefs = Files(storage.values.at(key)).at("prefs.json");
    return nlohmann::json::parse(prefs).at("ints").at("level_num");
}

// The order of the members matters: key is computed from dir, so dir has to come first. Mirrors
// and stores are locals of the tests and go before the storage and the folder they work on.
class FolderMirrorTest : public ::testing::Test {
protected:
    TempFolder dir;
    LogCapture log;
    MemoryStorage storage;
    std::string key = FolderMirror::KeyFor(dir.path());
};

TEST_F(FolderMirrorTest, TheKeyIsThePrefixAndTheAbsoluteFolder) {
    EXPECT_EQ(FolderMirror::KeyFor("/data"), "pinbridge:/data");
    // Spellings of one folder have to give one key, or a save would not be found again after the
    // path was written differently. The root keeps its only slash.
    EXPECT_EQ(FolderMirror::KeyFor("/data/"), "pinbridge:/data");
    EXPECT_EQ(FolderMirror::KeyFor("/data/./x/.."), "pinbridge:/data");
    EXPECT_EQ(FolderMirror::KeyFor("/"), "pinbridge:/");
    EXPECT_EQ(FolderMirror::KeyFor("rel"),
              "pinbridge:" + (std::filesystem::current_path() / "rel").generic_string());
}

TEST_F(FolderMirrorTest, RestoredProgressIsReadAndEveryChangeReachesTheKey) {
    storage.values[key] = Snapshot({{"prefs.json", "{\"ints\": {\"level_num\": 7}}"}});
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    // Restore comes first, so that the folder is filled from the key before changes in it are
    // copied back.
    mirror.Attach();
    EXPECT_TRUE(mirror.InStorage());

    KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetInt("level_num"), 7);
    store.SetInt("level_num", 8);
    EXPECT_EQ(StoredLevel(storage, key), 8);
    store.SetString("name", "x");
    // The second change rewrites the whole value, so the level has to survive a write that was
    // about the name.
    EXPECT_EQ(StoredLevel(storage, key), 8);

    // The files as the store writes them, and nothing of its locks and temporary files.
    std::vector<std::string> names;
    const nlohmann::json stored = Files(storage.values.at(key));
    for (const auto& [name, text] : stored.items())
        names.push_back(name);
    // The JSON object yields its names sorted, so the comparison does not depend on the order of
    // the writes.
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.lock"));
    EXPECT_TRUE(log.Of({LogType::Error, LogType::Warning}).empty());

    // A restart: a fresh folder filled from the key.
    TempFolder next;
    // The new folder has another path and so another key; the value is carried over by hand to
    // stand for the same folder after a restart.
    storage.values[FolderMirror::KeyFor(next.path())] = storage.values.at(key);
    FolderMirror again(storage, next.path());
    again.Restore();
    KeyValueStore reopened(next.path());
    EXPECT_EQ(reopened.GetInt("level_num"), 8);
    EXPECT_EQ(reopened.GetString("name"), "x");
}

TEST_F(FolderMirrorTest, AFirstRunStartsEmptyAndWritesTheKeyOnTheFirstChange) {
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    mirror.Attach();
    // Neither Restore nor Attach may leave a trace when there is nothing to restore; the key
    // appears with the first change.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(storage.values.empty());

    KeyValueStore(dir.path()).SetInt("level_num", 1);
    EXPECT_EQ(StoredLevel(storage, key), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FolderMirrorTest, OnlyWritesIntoItsOwnFolderAndNoneAfterItIsGoneAreCopied) {
    TempFolder other;
    {
        FolderMirror mirror(storage, dir.path());
        mirror.Restore();
        mirror.Attach();
        // Written while the mirror is attached, but in a folder that is not its own.
        KeyValueStore(other.path()).SetInt("level_num", 3);
        EXPECT_TRUE(storage.values.empty());
    }
    // The mirror ended with the block above, so a write into its own folder must no longer reach
    // the storage.
    KeyValueStore(dir.path()).SetInt("level_num", 4);
    EXPECT_TRUE(storage.values.empty());
}

TEST_F(FolderMirrorTest, ADamagedValueIsKeptAsideAndTheGameStartsFromDefaults) {
    const std::string kinds[] = {
        "{\"format\":1,\"files\":{\"prefs.json\":\"{}\"",          // cut short
        "{\"format\":9,\"files\":{}}",                             // a format from elsewhere
        "{\"format\":1,\"files\":{\"prefs.json\":{\"ints\":{}}}}", // not a string
        "{\"format\":1,\"files\":{\"prefs.json\":\"" + std::string(5000, 'x') + "\"}}", // too big
    };
    SnapshotLimits limits;
    // Makes the last kind too big: its file holds 5000 bytes against a limit of 4096, though the
    // JSON itself is well formed.
    limits.maxFileBytes = 4096;
    for (const std::string& damaged : kinds) {
        TempFolder folder;
        const std::string folderKey = FolderMirror::KeyFor(folder.path());
        storage.values.clear();
        storage.values[folderKey] = damaged;
        log.Clear();

        FolderMirror mirror(storage, folder.path(), limits);
        mirror.Restore();
        mirror.Attach();
        EXPECT_EQ(log.CountWith(LogType::Error, {"\"" + folderKey + "\" is damaged",
                                                 "kept as \"" + folderKey + ".damaged\""}),
                  1)
            << damaged;
        EXPECT_EQ(storage.values.at(folderKey + ".damaged"), damaged);
        // The damaged value is moved, not copied; left under its key, it would be reported again
        // at each start.
        EXPECT_EQ(storage.values.count(folderKey), 0u) << "found again at the next start";
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

        KeyValueStore store(folder.path());
        EXPECT_EQ(store.GetInt("level_num", -1), -1);
        store.SetInt("level_num", 2);
        // Once the damaged value has a key of its own, the original key is free for new saves, and
        // these must not touch the kept copy.
        EXPECT_EQ(StoredLevel(storage, folderKey), 2);
        EXPECT_EQ(storage.values.at(folderKey + ".damaged"), damaged);
    }
}

TEST_F(FolderMirrorTest, EachDamagedValueGetsAKeyOfItsOwn) {
    // The first name for a damaged value is already taken, so the newer one has to get a number
    // instead of replacing the older.
    storage.values[key + ".damaged"] = "older";
    storage.values[key] = "newer";
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    EXPECT_EQ(storage.values.at(key + ".damaged"), "older");
    EXPECT_EQ(storage.values.at(key + ".damaged.2"), "newer");
}

TEST_F(FolderMirrorTest, WhileTheDamagedValueCannotBeKeptTheKeyIsNotOverwritten) {
    const std::string damaged = "{\"format\":1,\"files\":" + std::string(400, ' ');
    storage.values[key] = damaged;
    // The value is 420 bytes long and the quota 520. A second copy would need 840 while the
    // original is still there, so it is refused.
    storage.quota = damaged.size() + 100; // no room for a second copy
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    mirror.Attach();
    EXPECT_EQ(log.CountWith(LogType::Error, {"\"" + key + "\" is damaged", "could not be kept",
                                             "QuotaExceededError"}),
              1);

    // The store still works on the folder, but the mirror must hold back: writing the key now
    // would destroy the only copy of the damaged value.
    KeyValueStore store(dir.path());
    store.SetInt("level_num", 5);
    store.SetInt("level_num", 6);
    EXPECT_EQ(storage.values.at(key), damaged);
    EXPECT_EQ(log.CountWith(LogType::Error, {"FolderMirror: "}), 1) << "reported once";
    // The folder has it, but lasting storage does not: the player is told.
    EXPECT_FALSE(store.Saved());
    EXPECT_EQ(store.Problem(), "the browser's storage is full");

    // With room again, the next change first puts the damaged value aside and only then writes the
    // key, so both are there afterwards.
    storage.quota = std::numeric_limits<std::size_t>::max();
    store.SetInt("level_num", 7);
    EXPECT_EQ(storage.values.at(key + ".damaged"), damaged);
    EXPECT_EQ(StoredLevel(storage, key), 7);
    EXPECT_TRUE(store.Saved());
    EXPECT_EQ(store.Problem(), "");
}

TEST_F(FolderMirrorTest, ADamagedSaveInsideAGoodValueFallsBackToTheBackupAndIsKept) {
    // Cut short, so the save does not parse, while the snapshot around it is sound. The mirror
    // restores both files, and it is the store that falls back to the backup with level 3.
    const std::string broken = "{\"ints\": {\"level_num\": 9";
    storage.values[key] =
        Snapshot({{"prefs.json", broken}, {"prefs.json.bak", "{\"ints\": {\"level_num\": 3}}"}});
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    mirror.Attach();

    KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetInt("level_num"), 3);
    EXPECT_GE(log.CountWith(LogType::Error, {"prefs.json"}), 1);
    store.SetInt("level_num", 4);

    EXPECT_EQ(StoredLevel(storage, key), 4);
    const nlohmann::json stored = Files(storage.values.at(key));
    // The store's set-aside copy must not travel in the snapshot, where it would use up quota with
    // every later write.
    for (const auto& [name, text] : stored.items())
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    // The damaged save left the in-memory folder for a key of its own.
    EXPECT_EQ(Files(storage.values.at(key + ".damaged")).at("prefs.json.damaged"), broken);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.damaged"));
}

TEST_F(FolderMirrorTest, AFullStorageIsReportedOnceAndTheNextChangeTriesAgain) {
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    mirror.Attach();
    KeyValueStore store(dir.path());
    store.SetInt("level_num", 1);
    ASSERT_TRUE(mirror.InStorage());

    // Less than any snapshot needs, so the three changes below all fail; the key keeps level 1
    // while the folder goes on to level 3.
    storage.quota = 10;
    store.SetInt("level_num", 2);
    store.SetInt("level_num", 3);
    store.SetString("long", std::string(100, 's'));
    EXPECT_FALSE(mirror.InStorage());
    EXPECT_EQ(StoredLevel(storage, key), 1);
    EXPECT_EQ(log.CountWith(LogType::Error,
                            {"\"" + key + "\"", "QuotaExceededError", "next change tries again"}),
              1);
    EXPECT_EQ(log.CountWith(LogType::Error, {"FolderMirror: "}), 1);
    EXPECT_EQ(store.GetInt("level_num"), 3);
    EXPECT_FALSE(store.Saved());
    EXPECT_EQ(store.Problem(), "the browser's storage is full");

    storage.quota = std::numeric_limits<std::size_t>::max();
    store.SetInt("level_num", 4);
    EXPECT_TRUE(mirror.InStorage());
    EXPECT_EQ(StoredLevel(storage, key), 4);
    // The recovery is logged too, once and as a plain log line, so the earlier error does not
    // stand as the last word.
    EXPECT_EQ(log.CountWith(LogType::Log, {"holds"}), 1);
    EXPECT_EQ(store.Problem(), "");

    // Failing again after a success is news again.
    storage.quota = 10;
    store.SetInt("level_num", 5);
    EXPECT_EQ(log.CountWith(LogType::Error, {"FolderMirror: "}), 2);
}

TEST_F(FolderMirrorTest, StorageThatCannotBeReadIsNeverOverwritten) {
    storage.values[key] = Snapshot({{"prefs.json", "{\"ints\": {\"level_num\": 30}}"}});
    const std::string kept = storage.values.at(key);
    storage.refuseReads = true;
    FolderMirror mirror(storage, dir.path());
    mirror.Restore();
    mirror.Attach();
    EXPECT_EQ(log.CountWith(LogType::Error, {"cannot read \"" + key + "\"", "SecurityError"}), 1);

    // Reads work again, but the mirror never learned what the key holds. It has to stay away from
    // it for its whole life, without a single attempt to write.
    storage.refuseReads = false;
    KeyValueStore store(dir.path());
    store.SetInt("level_num", 1);
    EXPECT_EQ(store.GetInt("level_num"), 1);
    EXPECT_EQ(storage.values.at(key), kept);
    EXPECT_EQ(storage.sets, 0);
    EXPECT_EQ(store.Problem(), "the browser does not allow saving");
}

// What the player is told when the storage refuses a write, and that every change retries.
TEST_F(FolderMirrorTest, AStorageThatRefusesAWriteIsTheStoresProblemUntilAWriteWorks) {
    struct Case {
        const char* what;
        bool full;
        const char* problem;
    };
    const Case cases[] = {
        {"over the quota", true, "the browser's storage is full"},
        {"switched off", false, "the browser does not allow saving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string folderKey = FolderMirror::KeyFor(folder.path());
        FolderMirror mirror(storage, folder.path());
        mirror.Restore();
        mirror.Attach();
        KeyValueStore store(folder.path());
        store.SetInt("level_num", 1);
        // A write that works comes first, so that the problem seen below can only come from the
        // fault switched on next.
        ASSERT_EQ(store.Problem(), "");

        if (c.full)
            storage.quota = 10;
        else
            storage.refuseWrites = true;
        // Two changes while writes fail: the folder collects both, and the key stays at the first
        // level.
        store.SetInt("level_num", 2);
        store.SetInt("Crowns", 3);
        EXPECT_EQ(store.Problem(), c.problem);
        EXPECT_FALSE(store.Saved());
        EXPECT_EQ(StoredLevel(storage, folderKey), 1);

        storage.quota = std::numeric_limits<std::size_t>::max();
        storage.refuseWrites = false;
        store.SetInt("Score", 4);
        EXPECT_EQ(store.Problem(), "");
        EXPECT_TRUE(store.Saved());
        const nlohmann::json prefs = nlohmann::json::parse(
            std::string(Files(storage.values.at(folderKey)).at("prefs.json")));
        // One successful write brings the changes refused before it as well, since the snapshot is
        // made of the folder's current files and not of the latest change alone.
        EXPECT_EQ(prefs.at("ints"),
                  (nlohmann::json{{"level_num", 2}, {"Crowns", 3}, {"Score", 4}}));
        storage.values.clear();
    }
}

TEST_F(FolderMirrorTest, AnalyticsLinesStayWithinTheCapInTheFolderAndInTheKey) {
    SnapshotLimits limits;
    // The longest lines take 31 bytes with their line end, so 32 of them make 992 and fit, while
    // the 300 lines together are many times the cap.
    limits.lineFileCap = 1000;
    FolderMirror mirror(storage, dir.path(), limits);
    mirror.Restore();
    mirror.Attach();
    const auto file = dir / "analytics.ndjson";
    std::vector<std::string> appended;
    std::string error;
    for (int i = 0; i < 300; ++i) {
        appended.push_back("{\"type\":\"progression\",\"n\":" + std::to_string(i) + "}");
        ASSERT_TRUE(LineFile::Append(file, appended.back(), error)) << error;
    }
    KeyValueStore(dir.path()).SetInt("level_num", 1);

    const std::string inFolder = ReadText(file);
    EXPECT_LE(inFolder.size(), 1000u);
    EXPECT_GT(inFolder.size(), 1000u - 40) << "only as much cut as the cap needs";
    // Whole lines, the newest ones, in order.
    const std::vector<std::string> lines = ReadLines(file);
    // Needed before the comparison, which would also succeed for an empty list. It runs from the
    // newest line backwards over as many lines as the file still has.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::equal(lines.rbegin(), lines.rend(), appended.rbegin()));
    EXPECT_EQ(Files(storage.values.at(key)).at("analytics.ndjson"), inFolder);
    EXPECT_EQ(StoredLevel(storage, key), 1);

    // The next line lands after the cut.
    ASSERT_TRUE(LineFile::Append(file, "last", error)) << error;
    EXPECT_EQ(ReadLines(file).back(), "last");
    EXPECT_EQ(Files(storage.values.at(key)).at("analytics.ndjson"), ReadText(file));
}

TEST_F(FolderMirrorTest, AFolderThatCannotTakeTheRestoredFilesLeavesTheKeyAlone) {
    // A plain file where the folder should be.
    const auto folder = dir / "data";
    WriteText(folder, "");
    const std::string folderKey = FolderMirror::KeyFor(folder);
    storage.values[folderKey] = Snapshot({{"prefs.json", "{}"}});
    const std::string kept = storage.values.at(folderKey);
    FolderMirror mirror(storage, folder);
    mirror.Restore();
    mirror.Attach();
    EXPECT_EQ(log.CountWith(LogType::Error, {"cannot restore", "\"" + folderKey + "\""}), 1);
    // Writing the key now would replace a good save with the contents of a folder that never
    // received it.
    EXPECT_FALSE(mirror.Persist());
    EXPECT_EQ(storage.values.at(folderKey), kept);
}

} // namespace
} // namespace engine
