// What the store does when the data folder will not take a write: the reason a player can
// read, the values kept in memory, nothing written before lost, no link followed, no hang, and
// everything written once the obstacle is gone.
#include "engine/store/KeyValueStore.h"

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnMounts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// The same text is expected for a directory, a link or a FIFO at a name the store needs, and for a
// regular file where a parent folder should be. It is compared whole, so rewording the store's
// message means changing it here too.
constexpr const char* kInTheWay = "something in the data folder is in the way";

// The ints of the file on disk, or null when it does not parse.
nlohmann::json SavedInts(const fs::path& file) {
    // With exceptions turned off, bad text gives a discarded value that is not an object. A torn
    // file then shows up as a failed comparison with null instead of ending the test.
    nlohmann::json json = nlohmann::json::parse(ReadText(file), nullptr, false);
    return json.is_object() && json.contains("ints") ? json["ints"] : nlohmann::json();
}

void MakeFifo(const fs::path& path) {
    // A fatal assertion returns from this helper alone, which must be void for that; the calling
    // test is marked failed but carries on.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
}

// Each case saves level_num 5, puts the obstacle in place, makes two changes against it, removes
// it and makes a third change. The last write has to carry all three.
TEST(KeyValueStoreObstacle, EachObstacleIsTheProblemUntilItIsGoneAndNothingIsLost) {
    struct Case {
        const char* what;
        const char* name; // where the obstacle goes
        std::function<void(const fs::path& at, const fs::path& outside)> place;
        const char* problem; // "" when the store gets round it
    };
    // The three helpers share one signature so that the table can hold them; the link is the one
    // that uses the outside path.
    auto directory = [](const fs::path& at, const fs::path&) { fs::create_directory(at); };
    auto link = [](const fs::path& at, const fs::path& outside) {
        fs::create_symlink(outside, at);
    };
    auto fifo = [](const fs::path& at, const fs::path&) { MakeFifo(at); };
    const Case cases[] = {
        {"a directory at the temp name", "prefs.json.tmp", directory, kInTheWay},
        {"a directory at the lock name", "prefs.json.lock", directory, kInTheWay},
        {"a directory at the save's name", "prefs.json", directory, kInTheWay},
        {"a link at the lock name", "prefs.json.lock", link, kInTheWay},
        {"a FIFO at the lock name", "prefs.json.lock", fifo, kInTheWay},
        // Removed and made afresh, so the file the link points to is never written.
        {"a link at the temp name", "prefs.json.tmp", link, ""},
        {"a link at the backup's temp name", "prefs.json.bak.tmp", link, ""},
        {"a FIFO at the temp name", "prefs.json.tmp", fifo, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        TempFolder elsewhere;
        LogCapture log;
        // This file lives in a second temporary folder, so its text can change only if the store
        // writes through the link.
        const fs::path outside = elsewhere / "precious.txt";
        WriteText(outside, "keep me");
        const fs::path at = dir / c.name;
        {
            KeyValueStore store(dir.path());
            // This puts a good version on disk, which the failed writes below must leave as it is.
            store.SetInt("level_num", 5);
            // The lock name is taken by the first write; the obstacle replaces it.
            std::error_code ec;
            // When the name does not exist yet, remove just returns false, so the same call serves
            // every case. In the "prefs.json" case it deletes the save written above, to make room
            // for the directory.
            fs::remove(at, ec);
            fs::remove(dir / "prefs.json.lock", ec);
            c.place(at, outside);

            // One key is replaced and one is new, so both kinds of change are tried while the
            // obstacle stands.
            store.SetInt("level_num", 6);
            store.SetInt("Crowns", 2);
            EXPECT_EQ(store.Problem(), c.problem);
            // Saved() has to agree with the table: a link at the temp name expects "" and so true,
            // a directory at the lock name expects the message and so false.
            EXPECT_EQ(store.Saved(), std::string(c.problem).empty());
            EXPECT_EQ(store.GetInt("level_num"), 6);
            EXPECT_EQ(store.GetInt("Crowns"), 2);
            EXPECT_EQ(ReadText(outside), "keep me");
            EXPECT_TRUE(fs::is_regular_file(outside));
            // The first character of an empty string is its terminating zero, so this block is
            // skipped for obstacles the store gets round.
            if (*c.problem) {
                // With the obstacle at the save's own name there is a directory there and no older
                // file left to compare.
                if (std::string(c.name) != "prefs.json") {
                    EXPECT_EQ(SavedInts(dir / "prefs.json"), (nlohmann::json{{"level_num", 5}}));
                }
                EXPECT_GE(log.CountWith(LogType::Error, {"could not save"}), 1);
            }

            // remove_all takes a directory, a FIFO or a link without following it, and does not
            // mind a name the store has already cleared.
            fs::remove_all(at);
            // Nothing retries by itself here: this new change starts the write that also brings
            // level_num 6 and Crowns 2 to disk.
            store.SetInt("Score", 1);
            EXPECT_EQ(store.Problem(), "");
            EXPECT_TRUE(store.Saved());
        }
        // Read once the store is gone, so this is what the next start would find.
        EXPECT_EQ(SavedInts(dir / "prefs.json"),
                  (nlohmann::json{{"level_num", 6}, {"Crowns", 2}, {"Score", 1}}));
        EXPECT_EQ(ReadText(outside), "keep me");
    }
}

TEST(KeyValueStoreObstacle, AFifoAtTheSaveAndItsBackupNeverHangsAndIsSetAside) {
    TempFolder dir;
    LogCapture log;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A store
    // that opened either name that way would stop the test in the constructor.
    MakeFifo(dir / "prefs.json");
    MakeFifo(dir / "prefs.json.bak");
    {
        KeyValueStore store(dir.path());
        // Getting the default back shows that neither FIFO gave a value and that loading ended.
        EXPECT_EQ(store.GetInt("level_num", -1), -1);
        EXPECT_GE(log.CountWith(LogType::Error, {"prefs.json", "not a regular file"}), 1);
        store.SetInt("level_num", 3);
        EXPECT_EQ(store.Problem(), "");
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "prefs.json"));
    EXPECT_EQ(SavedInts(dir / "prefs.json"), (nlohmann::json{{"level_num", 3}}));
    // What was there is kept, not removed.
    EXPECT_TRUE(fs::is_fifo(dir / "prefs.json.damaged"));
    // The backup's FIFO gets a name of its own, so it cannot replace the one kept from the main
    // file.
    EXPECT_TRUE(fs::is_fifo(dir / "prefs.json.bak.damaged"));
}

TEST(KeyValueStoreObstacle, AFolderThatCannotBeMadeIsAProblemFromTheFirstSave) {
    TempFolder dir;
    LogCapture log;
    WriteText(dir / "blocker", "");
    // A path below a regular file cannot be created, whatever the user's rights, so this also
    // fails for root.
    KeyValueStore store(dir / "blocker" / "data");
    EXPECT_EQ(store.Problem(), "") << "nothing tried yet";
    // No value has been set, yet an explicit Save() still tries the disk and returns the failure.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.Problem(), kInTheWay);
}

// --- disks that are full or read-only, in a mount namespace of a child of their own ---

TEST(KeyValueStoreObstacle, AFullOrReadOnlyDiskIsTheProblemUntilItCanBeWrittenAgain) {
    struct Case {
        const char* what;
        // Both steps return an error text, empty on success, so a mount that fails in the child
        // can be passed on as the child's report.
        std::function<std::string(const fs::path& disk)> block;
        std::function<std::string(const fs::path& disk)> unblock;
        const char* problem;
    };
    const Case cases[] = {
        {"a full disk",
         [](const fs::path& disk) {
             testing::FillDisk(disk / "filler");
             return std::string();
         },
         [](const fs::path& disk) {
             fs::remove(disk / "filler");
             return std::string();
         },
         "the disk is full"},
        {"a read-only disk",
         [](const fs::path& disk) {
             // A remount changes the flags of the mounted file system and keeps its files, so the
             // save made before is still there to compare.
             return testing::MountTmpfs(disk, nullptr, MS_REMOUNT | MS_RDONLY);
         },
         [](const fs::path& disk) { return testing::MountTmpfs(disk, nullptr, MS_REMOUNT); },
         "the data folder is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder mountPoint;
        std::string skip;
        std::optional<std::string> report = testing::InOwnMounts(
            [&]() -> std::string {
                const fs::path disk = mountPoint.path();
                if (std::string e = testing::MountTmpfs(disk, "size=256k"); !e.empty())
                    return e;
                const fs::path data = disk / "data";
                std::string problems;
                // The body runs in a child process, where a failed EXPECT would be recorded in the
                // child's copy of the test state. Failures are therefore gathered as text and
                // returned.
                auto expect = [&problems](bool ok, const std::string& what) {
                    if (!ok)
                        problems += what + "\n";
                };
                {
                    KeyValueStore store(data);
                    // The data folder does not exist on the new disk, so this first save has to
                    // make it as well.
                    store.SetInt("level_num", 5);
                    store.SetString("name", std::string(2000, 'n'));
                    expect(store.Problem().empty(), "the first save failed: " + store.Problem());
                    if (std::string e = c.block(disk); !e.empty())
                        return e;
                    store.SetInt("level_num", 6);
                    store.SetInt("Crowns", 2);
                    expect(store.Problem() == c.problem,
                           "the problem is \"" + store.Problem() + "\"");
                    expect(!store.Saved() && store.GetInt("level_num") == 6, "not kept in memory");
                    // Reading still works on a full or read-only disk, so the old version can be
                    // checked while the block is in place. SavedInts leaves the long string out of
                    // the comparison.
                    expect(SavedInts(data / "prefs.json") == nlohmann::json{{"level_num", 5}},
                           "the saved file changed: " + ReadText(data / "prefs.json"));
                    if (std::string e = c.unblock(disk); !e.empty())
                        return e;
                    // As with the obstacles above, one new change after the block is lifted must
                    // bring the two earlier ones along.
                    store.SetInt("Score", 1);
                    expect(store.Problem().empty() && store.Saved(),
                           "still failing after: " + store.Problem());
                }
                expect(SavedInts(data / "prefs.json") ==
                           nlohmann::json{{"level_num", 6}, {"Crowns", 2}, {"Score", 1}},
                       "not all written afterwards: " + ReadText(data / "prefs.json"));
                return problems;
            },
            skip);
        // No report means the mounts could not be set up. The skip leaves the whole test, not just
        // this case.
        if (!report)
            GTEST_SKIP() << "needs a mount namespace (root): " << skip;
        EXPECT_EQ(*report, "");
    }
}

// --- several changes in one write ---

TEST(KeyValueStoreBatch, ChangesInNestedBatchesReachTheFileTogetherWhenTheOutermostEnds) {
    TempFolder dir;
    KeyValueStore store(dir.path());
    // Outside a batch each set is a write: the file ends with Score 10 and Crowns 3, while the
    // backup still has Score 10 alone.
    store.SetInt("Score", 10);
    store.SetInt("Crowns", 3);
    {
        KeyValueStore::Batch outer(store);
        store.SetInt("Score", 11);
        {
            // The end of this inner batch must not write, or the file checks below would already
            // see Score 11 and Crowns 2.
            KeyValueStore::Batch inner(store);
            store.SetInt("Crowns", 2);
        }
        EXPECT_EQ(store.GetInt("Crowns"), 2) << "reads see the change at once";
        EXPECT_FALSE(store.Saved());
        EXPECT_EQ(SavedInts(dir / "prefs.json"), (nlohmann::json{{"Score", 10}, {"Crowns", 3}}));
    }
    EXPECT_TRUE(store.Saved());
    EXPECT_EQ(SavedInts(dir / "prefs.json"), (nlohmann::json{{"Score", 11}, {"Crowns", 2}}));
    // One write: the backup is the version before the batch, with nothing in between.
    EXPECT_EQ(SavedInts(dir / "prefs.json.bak"), (nlohmann::json{{"Score", 10}, {"Crowns", 3}}));
}

TEST(KeyValueStoreBatch, AWriteThatFailsAtTheEndIsRetriedByTheNextChange) {
    TempFolder dir;
    LogCapture log;
    KeyValueStore store(dir.path());
    store.SetInt("Score", 10);
    // The directory blocks the temp name, so the batch can collect its changes but the write at
    // its end fails.
    fs::create_directory(dir / "prefs.json.tmp");
    {
        KeyValueStore::Batch batch(store);
        store.SetInt("Score", 11);
        store.SetInt("Crowns", 0);
    }
    // The write happens as the batch is destroyed, which returns nothing, so the failure is
    // learned from Problem().
    EXPECT_EQ(store.Problem(), kInTheWay);
    EXPECT_EQ(SavedInts(dir / "prefs.json"), (nlohmann::json{{"Score", 10}}));
    fs::remove(dir / "prefs.json.tmp");
    // This set is outside the batch and writes at once, taking along Score 11 and Crowns 0; the
    // zero must be stored like any other value.
    store.SetInt("level_num", 1);
    EXPECT_EQ(store.Problem(), "");
    EXPECT_EQ(SavedInts(dir / "prefs.json"),
              (nlohmann::json{{"Score", 11}, {"Crowns", 0}, {"level_num", 1}}));
}

} // namespace
} // namespace engine
