// The real game killed with SIGKILL at random moments, over and over on one data folder; after
// every kill the saved progress must still read, nothing saved may have gone backwards, no
// crown may count both as a crown and as score, and the next run must carry on from it.
//   PB_KILL_ROUNDS (default 30)  PB_KILL_SEED (default: the clock, printed)
//   PB_KILL_PINBRIDGE (default: the pinbridge of this build)
#include "game/core/LevelNameHelper.h"
#include "tests/apps/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using apps::testing::Start;
using apps::testing::WaitFor;

// A file that cannot be opened gives an empty string. Binary mode keeps the byte offsets used by
// ScanLines equal to those on disk.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game keeps in prefs.json, as far as the checks need it.
struct Save {
    // False when there was no file at all, which is different from a save that was read but lacks
    // some keys.
    bool present = false;
    std::map<std::string, long long> ints;
    std::map<std::string, double> floats;
};

// The store's shape: {"ints": {...}, "floats": {...}, "strings": {...}}, each holding its type.
std::optional<Save> ParseSave(const std::string& text, std::string& problem) {
    // The last argument turns a syntax error into a discarded value instead of an exception, so a
    // cut-off file is reported as a problem and does not abort the test.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    Save save;
    save.present = true;
    for (const auto& [section, values] : json.items()) {
        if (section != "ints" && section != "floats" && section != "strings") {
            problem = "an unexpected section \"" + section + "\"";
            return std::nullopt;
        }
        if (!values.is_object()) {
            problem = "\"" + section + "\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : values.items()) {
            // A float may be stored as a whole number such as 2, but an int must not be 1.5.
            bool fits = section == "ints"     ? value.is_number_integer()
                        : section == "floats" ? value.is_number()
                                              : value.is_string();
            if (!fits) {
                problem = section + "." + key + " holds " + value.dump();
                return std::nullopt;
            }
            if (section == "ints")
                save.ints[key] = value.get<long long>();
            else if (section == "floats")
                save.floats[key] = value.get<double>();
        }
    }
    return save;
}

// A file that does not exist is a valid state: the result is a Save with present false and no
// problem text. The empty optional is kept for a file that is there but has the wrong content.
std::optional<Save> ReadSave(const fs::path& file, std::string& problem) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return Save{};
    std::optional<Save> save = ParseSave(ReadText(file), problem);
    if (!save)
        problem = file.filename().string() + ": " + problem;
    return save;
}

// A missing key counts as 0, so a save without level_num is compared as level 0.
long long Int(const Save& save, const char* key) {
    auto it = save.ints.find(key);
    return it == save.ints.end() ? 0 : it->second;
}

double Float(const Save& save, const char* key) {
    auto it = save.floats.find(key);
    return it == save.floats.end() ? 0.0 : it->second;
}

// What the game's rules allow between an older save and a newer one, without lost runs: the
// level number and the score only grow, the building percent follows the score, and crowns go
// down only when turned into score, each adding at least 1 (the n-th of a batch adds n). A
// crown's score and its removal are written together, so between two consecutive versions (the
// backup and the main file) score gained always takes a crown with it: a crown is either still
// in Crowns or already in Score, never both.
std::vector<std::string> Regressions(const Save& older, const Save& newer,
                                     bool consecutive = false) {
    std::vector<std::string> found;
    if (!older.present)
        return found;
    if (!newer.present) {
        found.push_back("the save is gone");
        return found;
    }
    auto name = [](const char* key, long long a, long long b) {
        return std::string(key) + " went from " + std::to_string(a) + " to " + std::to_string(b);
    };
    for (const char* key : {"level_num", "Score"})
        if (Int(newer, key) < Int(older, key))
            found.push_back(name(key, Int(older, key), Int(newer, key)));
    if (Float(newer, "Percent") < Float(older, "Percent"))
        found.push_back("Percent went from " + std::to_string(Float(older, "Percent")) + " to " +
                        std::to_string(Float(newer, "Percent")));
    const long long crownsLost = Int(older, "Crowns") - Int(newer, "Crowns");
    const long long scoreGained = Int(newer, "Score") - Int(older, "Score");
    if (crownsLost > 0 && scoreGained < crownsLost)
        found.push_back(name("Crowns", Int(older, "Crowns"), Int(newer, "Crowns")) +
                        " while Score gained only " + std::to_string(scoreGained));
    if (consecutive && scoreGained > 0 && crownsLost < 1)
        found.push_back("a crown counted twice: Score gained " + std::to_string(scoreGained) +
                        " while " + name("Crowns", Int(older, "Crowns"), Int(newer, "Crowns")));
    return found;
}

// analytics.ndjson from `from` on. The writer appends each line in one write and, before the
// next one, ends a line a crash cut short; so every line must be a whole event except a torn
// last one (the event being written when the process died) and the one torn before, at
// `tornBefore`, that a later write has closed.
struct LineScan {
    std::vector<nlohmann::json> events;
    // Both offsets are bytes from the start of the file, not from where the scan began.
    std::size_t end = 0;                 // where the next scan starts
    std::optional<std::size_t> tornTail; // a last line without its line break
    int tornLines = 0;
    std::vector<std::string> problems;
};

// A torn tail is not used up: `end` stays at its first byte, so the next scan reads the same bytes
// again. By then a later write may have closed them with a line break, and the caller passes the
// old tornTail as `tornBefore` so that this one line is excused by its offset.
LineScan ScanLines(const std::string& text, std::size_t from,
                   std::optional<std::size_t> tornBefore) {
    LineScan scan;
    std::size_t at = from;
    while (at < text.size()) {
        std::size_t stop = text.find('\n', at);
        if (stop == std::string::npos) {
            scan.tornTail = at;
            ++scan.tornLines;
            break;
        }
        std::string line = text.substr(at, stop - at);
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        // The object test has to come before the value() calls, which throw on anything that is
        // not an object.
        const bool whole = !event.is_discarded() && event.is_object() &&
                           event.value("type", "") == "progression" && event.contains("status") &&
                           event.contains("name") && event.contains("time");
        // Tested before the torn offset, so a tail that lacked only its line break counts as an
        // event once it is closed.
        if (whole)
            scan.events.push_back(std::move(event));
        else if (tornBefore && *tornBefore == at)
            ++scan.tornLines;
        else
            scan.problems.push_back("analytics line at byte " + std::to_string(at) +
                                    " is not a whole event: " + line.substr(0, 120));
        at = stop + 1;
    }
    scan.end = scan.tornTail ? *scan.tornTail : text.size();
    return scan;
}

// Matches anywhere in the name, so text after the marker does not hide a file. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> FilesNamed(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().find(part) != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Takes the word after the first ": " of the first usable line that begins with "run ": "run 1:
// abc won" gives "abc". A line that stops before the space after that word is passed over, so a
// name cut short by the kill is not compared. Empty when no line qualifies.
std::string FirstRunLevel(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("run ", 0) == 0) {
            std::size_t colon = line.find(": ");
            // Without a colon, colon + 2 wraps round to 1; the search is then harmless and the
            // check below rejects its result.
            std::size_t space = line.find(' ', colon + 2);
            if (colon != std::string::npos && space != std::string::npos)
                return line.substr(colon + 2, space - colon - 2);
        }
    return {};
}

std::string LastLines(const std::string& text, std::size_t count) {
    std::size_t at = text.size();
    // One search more than `count`, because the first hit is the line break that ends the text:
    // for "a\nb\n" and count 1 the hits are at 3 and 1, which leaves "b\n".
    for (std::size_t n = 0; n <= count && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// Waits for the k-th change in the data folder (a save's temporary file written, a rename, an
// analytics line), so the kill lands inside a write sequence rather than between frames.
// Gives up quietly after `limit`; the kill then comes at that moment.
int WaitForChanges(int inotify, int k, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    int seen = 0;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[8192];
    while (seen < k) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{inotify, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the time left is worked out
        // again.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        ssize_t n = ::read(inotify, buffer, sizeof buffer);
        // One read can deliver several events, so `seen` may end above k. A failed read gives -1
        // and skips the loop.
        for (ssize_t at = 0; at < n;) {
            auto* event = reinterpret_cast<inotify_event*>(buffer + at);
            ++seen;
            // Events vary in length: each header is followed by `len` bytes of file name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return seen;
}

// Discards queued events so that the changes of one run do not count towards the next. Needs a
// non-blocking descriptor: the loop ends when read fails on an empty queue, and a blocking one
// would hang here.
void Drain(int inotify) {
    char buffer[8192];
    while (::read(inotify, buffer, sizeof buffer) > 0) {
    }
}

// Unset and empty both give the fallback, but text that does not start with a number gives 0,
// which for PB_KILL_ROUNDS means no kill rounds at all.
unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

TEST(KillCheck, SavesAreJudgedByTheGamesRules) {
    auto save = [](long long level, long long score, long long crowns, double percent) {
        Save s;
        s.present = true;
        s.ints = {{"level_num", level}, {"Score", score}, {"Crowns", crowns}};
        s.floats = {{"Percent", percent}};
        return s;
    };
    const Save before = save(5, 10, 4, 0.01);
    struct Case {
        const char* what;
        Save after;
        bool allowed;
        bool consecutive = false; // the next version written
    };
    const Case cases[] = {
        {"unchanged", before, true},
        {"a level won, a crown taken", save(6, 10, 5, 0.01), true},
        {"four crowns turned into 1+2+3+4", save(5, 20, 0, 0.02), true},
        {"two of four turned, then killed", save(5, 13, 2, 0.013), true},
        {"the level number went back", save(4, 10, 4, 0.01), false},
        {"the score went back", save(5, 9, 4, 0.01), false},
        {"crowns lost without score", save(5, 10, 0, 0.01), false},
        {"crowns lost for too little score", save(5, 11, 2, 0.011), false},
        {"the percent went back", save(5, 10, 4, 0.0), false},
        {"the save gone", Save{}, false},
        {"one crown turned, in one write", save(5, 11, 3, 0.011), true, true},
        {"a crown's score written with the crown still there", save(5, 11, 4, 0.011), false, true},
        // Versions apart: a crown taken in a level, then turned into score.
        {"a crown taken and one turned", save(5, 11, 4, 0.011), true},
        {"a crown taken off for no score, in one write", save(5, 10, 3, 0.01), false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Regressions(before, c.after, c.consecutive).empty(), c.allowed) << c.what;

    std::string problem;
    EXPECT_TRUE(ParseSave(R"({"ints":{"a":1},"floats":{"b":1.5},"strings":{"c":"x"}})", problem));
    for (const char* bad : {R"({"ints":{"a":1.5}})", R"({"ints":{"a":1},"x":{}})",
                            R"({"strings":{"c":2}})", R"({"ints":{"a":1})", "[]"})
        EXPECT_FALSE(ParseSave(bad, problem)) << bad;
}

TEST(KillCheck, AnalyticsLinesAreWholeButForATornLastOne) {
    const std::string a = R"({"type":"progression","status":"start","name":"Level_0","time":"t"})";
    const std::string torn = R"({"type":"progr)";

    LineScan tail = ScanLines(a + "\n" + torn, 0, std::nullopt);
    EXPECT_TRUE(tail.problems.empty());
    EXPECT_EQ(tail.events.size(), 1u);
    ASSERT_TRUE(tail.tornTail);
    // The next scan starts at the torn line itself, one byte after the line break of the whole
    // one.
    EXPECT_EQ(tail.end, a.size() + 1);

    // The next write closed the torn line: allowed there, and nowhere else.
    const std::string closed = a + "\n" + torn + "\n" + a + "\n";
    LineScan next = ScanLines(closed, tail.end, tail.tornTail);
    EXPECT_TRUE(next.problems.empty());
    EXPECT_EQ(next.events.size(), 1u);
    EXPECT_EQ(next.tornLines, 1);
    // The same closed fragment is a problem when no earlier scan has announced its offset.
    EXPECT_EQ(ScanLines(closed, 0, std::nullopt).problems.size(), 1u);
}

TEST(KillTest, KillsAtRandomMomentsLoseNothing) {
    const unsigned long rounds = EnvNumber("PB_KILL_ROUNDS", 30);
    const unsigned long seed = EnvNumber(
        "PB_KILL_SEED", static_cast<unsigned long>(
                            std::chrono::system_clock::now().time_since_epoch().count() % 1000000));
    const char* exe = std::getenv("PB_KILL_PINBRIDGE");
    const std::string pinbridge = exe && *exe ? exe : PB_PINBRIDGE;
    std::printf("kill test: %lu rounds, seed %lu (PB_KILL_SEED=%lu repeats the moments)\n", rounds,
                seed, seed);
    std::mt19937_64 random(seed);

    const fs::path work = fs::temp_directory_path() /
                          ("pb-kill-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    const fs::path data = work / "data";
    fs::remove_all(work);
    fs::create_directories(data);
    const fs::path out = work / "out.txt";
    const fs::path err = work / "err.txt";

    int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0) << std::strerror(errno);
    ASSERT_GE(::inotify_add_watch(inotify, data.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE),
              0);

    Save last;                             // the save as the previous kill left it
    std::size_t analyticsFrom = 0;         // analytics already judged
    std::optional<std::size_t> tornBefore; // a torn last line the next run will close
    int losses = 0, torn = 0, checkedStarts = 0, checkedRuns = 0, onWrite = 0;
    // Kills that left a crown's conversion as the last write: the backup and the main file
    // then tell whether the crown and its score were written together.
    int conversionsKilled = 0;
    const auto began = Clock::now();

    auto judge = [&](unsigned long round, const std::string& printed, const std::string& log,
                     std::vector<std::string>& problems) {
        std::string problem;
        std::optional<Save> main = ReadSave(data / "prefs.json", problem);
        if (!main)
            problems.push_back(problem);
        std::optional<Save> backup = ReadSave(data / "prefs.json.bak", problem);
        if (!backup)
            problems.push_back(problem);
        if (main && backup && backup->present && !main->present)
            problems.push_back("prefs.json is missing while its backup is there");
        if (main) {
            for (const std::string& r : Regressions(last, *main))
                problems.push_back(r);
            if (backup) {
                for (const std::string& r : Regressions(*backup, *main, true))
                    problems.push_back("against the backup: " + r);
                if (backup->present && Int(*main, "Score") > Int(*backup, "Score"))
                    ++conversionsKilled;
            }
        }
        for (const std::string& name : FilesNamed(data, ".damaged"))
            problems.push_back("a damaged save was set aside: " + name);
        if (log.find("KeyValueStore: ") != std::string::npos)
            problems.push_back("the store complained on start: " + LastLines(log, 4));

        LineScan scan = ScanLines(ReadText(data / "analytics.ndjson"), analyticsFrom, tornBefore);
        problems.insert(problems.end(), scan.problems.begin(), scan.problems.end());
        torn += scan.tornLines;
        // This run started from `last`: its first level is the saved one.
        const std::string wantedLevel = "Level_" + std::to_string(Int(last, "level_num"));
        for (const nlohmann::json& event : scan.events)
            if (event.value("status", "") == "start") {
                ++checkedStarts;
                if (event.value("name", "") != wantedLevel)
                    problems.push_back("the run started at " + event.value("name", "") +
                                       ", the save said " + wantedLevel);
                break;
            }
        const std::string firstRun = FirstRunLevel(printed);
        const std::string wantedFile =
            game::LevelNameHelper::GetLevelFileName(static_cast<int>(Int(last, "level_num")));
        if (!firstRun.empty()) {
            ++checkedRuns;
            if (firstRun != wantedFile)
                problems.push_back("the first run played " + firstRun + ", the save said " +
                                   wantedFile);
        }
        analyticsFrom = scan.end;
        tornBefore = scan.tornTail;
        if (main && main->present)
            last = *main;
        if (!problems.empty()) {
            ++losses;
            std::printf("round %lu: LOSS\n", round);
            for (const std::string& p : problems)
                std::printf("  %s\n", p.c_str());
        }
    };

    for (unsigned long round = 1; round <= rounds; ++round) {
        const unsigned long childSeed = random() % 100000;
        Drain(inotify);
        const pid_t child = Start(pinbridge,
                                  {"--headless", "--autoplay", "100000", "--seed",
                                   std::to_string(childSeed), "--data-dir", data.string()},
                                  out, err);
        ASSERT_GT(child, 0) << std::strerror(errno);
        // Half the kills at a moment anywhere in the run, half right after a change on disk.
        std::string how;
        if (random() % 2 == 0) {
            const auto delay = std::chrono::milliseconds(20 + random() % 781);
            std::this_thread::sleep_for(delay);
            how = "after " + std::to_string(delay.count()) + " ms";
        } else {
            const int k = 1 + static_cast<int>(random() % 60);
            const auto extra = std::chrono::microseconds(random() % 300);
            const int seen = WaitForChanges(inotify, k, std::chrono::milliseconds(5000));
            std::this_thread::sleep_for(extra);
            how = "after change " + std::to_string(seen) + " + " + std::to_string(extra.count()) +
                  " us";
            ++onWrite;
        }
        ::kill(child, SIGKILL);
        std::optional<int> status = WaitFor(child, std::chrono::seconds(60));
        ASSERT_TRUE(status) << "pinbridge did not end after SIGKILL";

        std::vector<std::string> problems;
        if (!WIFSIGNALED(*status) || WTERMSIG(*status) != SIGKILL)
            problems.push_back("pinbridge ended on its own before the kill (status " +
                               std::to_string(*status) + "): " + LastLines(ReadText(err), 6));
        judge(round, ReadText(out), ReadText(err), problems);
        if (EnvNumber("PB_KILL_VERBOSE", 0))
            std::printf("round %lu: killed %s, level_num %lld, Score %lld\n", round, how.c_str(),
                        Int(last, "level_num"), Int(last, "Score"));
    }

    // A last run to the end: it goes on from the save and plays normally.
    const pid_t final = Start(
        pinbridge, {"--headless", "--autoplay", "2", "--seed", "1", "--data-dir", data.string()},
        out, err);
    ASSERT_GT(final, 0);
    std::optional<int> status = WaitFor(final, std::chrono::seconds(300));
    if (!status) {
        ::kill(final, SIGKILL);
        WaitFor(final, std::chrono::seconds(60));
    }
    std::vector<std::string> problems;
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        problems.push_back("the last run did not end well: " + LastLines(ReadText(err), 6));
    const std::string finalOut = ReadText(out);
    if (FirstRunLevel(finalOut).empty())
        problems.push_back("the last run printed no run");
    judge(rounds + 1, finalOut, ReadText(err), problems);
    ::close(inotify);

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("kill test: %lu rounds (%d killed right after a change on disk), %d losses, "
                "%d torn analytics lines; %d restarts checked by their first level start, %d by "
                "their first run line; %d kills right after a crown's conversion; saved "
                "level_num %lld, Score %lld; %.1f s\n",
                rounds, onWrite, losses, torn, checkedStarts, checkedRuns, conversionsKilled,
                Int(last, "level_num"), Int(last, "Score"), seconds);
    EXPECT_EQ(losses, 0) << "seed " << seed;
    if (losses == 0)
        fs::remove_all(work);
    else
        std::printf("kill test: the data folder is kept in %s\n", work.c_str());
}

} // namespace
