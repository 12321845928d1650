/*
 * Checks, solves and rescores pin levels from one command line and writes the results as text. Run
 * settles help, the content folder, options and level names first, answering a mistake with the
 * usage text and exit code 2, then sets the content root and hands the levels to a Session. The
 * Session loads a level by name or by path, passes the model to the game's own checker, solver or
 * balancer, and prints what comes back. A level that fails to load is reported in Load and reaches
 * its callers as an empty optional.
 */
#include "apps/pinbridge-levels/LevelsTool.h"

#include "engine/file/WholeFile.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/LevelNameHelper.h"
#include "game/editor/RedactorManager.h"
#include "game/level/BalanceSystem.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelJson.h"
#include "game/level/LevelLoadError.h"
#include "game/level/LevelModel.h"
#include "game/level/LevelSolver.h"
#include "game/level/SaveHelper.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace app {

namespace {

using game::LevelModel;
using game::LevelSolver;

// The two tutorials and the eleven stage files, in play order.
constexpr int kShippedLevels =
    game::LevelNameHelper::_tutorialLevelsNum + game::LevelNameHelper::_levelsNum;

// The game's own rebalance arguments.
constexpr int kStartScoreMin = game::BalanceSystem::GameStartScoreMin;
constexpr int kStartScoreMax = game::BalanceSystem::GameStartScoreMax;

// Names a pin for the solve listing. The two multiplier kinds show no score, the others show
// theirs after the type name, and a crown comes last. The index is not checked here, so it must be
// one the solver took from this same model.
std::string PinLabel(const LevelModel& model, int index) {
    const auto& pin = model.Pins[static_cast<std::size_t>(index)];
    std::string label(game::PinTypeName(pin.Type));
    if (pin.Type != game::PinType::MultX2 && pin.Type != game::PinType::MultX3)
        label += " " + std::to_string(pin.Score);
    if (pin.IfHasCrown)
        label += ", crown";
    return label;
}

std::string Plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A seed or seed count, or none unless the whole text is one int. from_chars takes a minus sign
// but no plus sign or leading space, reports empty text and overflow through ec, and stops at the
// first foreign character: "12x" leaves end at the x, short of the text's end, and is refused.
std::optional<int> ParseSeed(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The text of a level file named on the command line, or none after the reason was written.
// Read through the bounded reader: a huge file is refused by its size before a byte is read,
// and a FIFO or a device by what it is, without blocking.
std::optional<std::string> ReadFile(const std::string& path, std::ostream& out) {
    engine::WholeFile read = engine::WholeFile::Read(path, game::LevelJson::kMaxBytes);
    if (read.Ok())
        return std::move(read.bytes);
    const std::string problem = read.status == engine::WholeFile::Status::Missing
                                    ? "there is no file \"" + path + "\""
                                    : "the file \"" + path + "\" cannot be read: " + read.error;
    out << path << ": cannot be loaded\n  - " << problem << "\n";
    return std::nullopt;
}

class Session {
public:
    explicit Session(std::ostream& out) : out_(out) {}

    // The level, from the content folder by name or from the file a path names; none after the
    // reason was written.
    std::optional<LevelModel> Load(const std::string& name) {
        // Both ways of loading sit in one try, so a level that fails to load or parse ends as one
        // message and an empty optional. Only LevelLoadError is caught; any other exception passes
        // on to the caller.
        try {
            if (!LevelsTool::IsLevelPath(name))
                return game::SaveHelper::LoadObject<LevelModel>(name);
            std::optional<std::string> text = ReadFile(name, out_);
            if (!text)
                return std::nullopt;
            return game::SaveHelper::ParseLevel(*text, name);
        } catch (const game::LevelLoadError& error) {
            out_ << name << ": cannot be loaded\n  - " << error.what() << "\n";
            return std::nullopt;
        }
    }

    // `seeds`: also rescore each level from seeds 0 .. seeds - 1 (none for 0).
    int Check(const std::vector<std::string>& names, int seeds) {
        std::size_t failed = 0;
        for (const std::string& name : names)
            failed += CheckOne(name, seeds) ? 0 : 1;
        if (names.size() > 1) {
            if (failed == 0)
                out_ << names.size() << " levels checked: all ok.\n";
            else
                out_ << names.size() << " levels checked: " << failed << " need changes.\n";
        }
        return failed == 0 ? LevelsTool::Ok : LevelsTool::LevelProblems;
    }

    int Solve(const std::string& name) {
        std::optional<LevelModel> model = Load(name);
        if (!model)
            return LevelsTool::LevelProblems;
        // Only Solvable goes on to the listing below; the other verdicts print their reason and
        // return, so the steps are read only when there is a winning order.
        LevelSolver::Solution solution = LevelSolver::Solve(*model);
        switch (solution.verdict) {
        case LevelSolver::Verdict::Solvable:
            break;
        case LevelSolver::Verdict::NotPlayable:
            out_ << name
                 << ": not playable (no pins, or FirstPinIndex is not a pin); run "
                    "check for details\n";
            return LevelsTool::LevelProblems;
        case LevelSolver::Verdict::TooManyPins:
        case LevelSolver::Verdict::GaveUp:
            out_ << name << ": not solved: " << game::LevelCheck::WhyUnsolved(*model, solution)
                 << "\n";
            return LevelsTool::LevelProblems;
        case LevelSolver::Verdict::Unsolvable:
            out_ << name
                 << ": no order of attacks wins with these scores; run check for the "
                    "longest run\n";
            return LevelsTool::LevelProblems;
        }
        out_ << name << ": a winning order (the hero's score after each step)\n";
        int step = 0;
        for (const auto& s : solution.steps)
            out_ << "  " << ++step << ". pin " << s.pin << " (" << PinLabel(*model, s.pin)
                 << ") -> " << s.heroScore << "\n";
        return LevelsTool::Ok;
    }

    int Rebalance(const std::string& name, int seed) {
        std::optional<LevelModel> model = Load(name);
        if (!model)
            return LevelsTool::LevelProblems;
        try {
            // Changes the loaded model in memory. ToJson builds its whole text before anything is
            // written to out_, so an exception from either call leaves the error message alone,
            // with no half-written JSON before it.
            game::BalanceSystem().RebalanceModel(*model, kStartScoreMin, kStartScoreMax, seed);
            out_ << game::SaveHelper::ToJson(*model);
        } catch (const std::exception& error) {
            out_ << name << ": cannot be rebalanced\n  - " << error.what() << "\n";
            return LevelsTool::LevelProblems;
        }
        return LevelsTool::Ok;
    }

private:
    // Prints one level's report and returns whether it passed. Problems are gathered first; the
    // winning order and the forgiveness figures are worked out only for a level with none.
    bool CheckOne(const std::string& name, int seeds) {
        std::optional<LevelModel> model = Load(name);
        if (!model)
            return false;
        std::vector<game::LevelCheck::Problem> problems = game::LevelCheck::FindProblems(*model);
        // A level the solver cannot handle as authored would only fail the same way per seed.
        bool solvable = std::none_of(problems.begin(), problems.end(), [](const auto& problem) {
            return problem.issue == game::LevelCheck::Issue::TooLargeToSolve ||
                   problem.issue == game::LevelCheck::Issue::SolverGaveUp;
        });
        // A level with problems of another kind is still rescored, so the list can hold both its
        // own problems and the one from rescoring. With seeds at 0 the rescoring is skipped.
        if (seeds > 0 && solvable)
            if (auto rescored = game::LevelCheck::FindRebalanceProblem(*model, seeds))
                problems.push_back(*rescored);
        if (!problems.empty()) {
            out_ << name << ": " << Plural(problems.size(), "problem") << "\n";
            for (const auto& problem : problems)
                out_ << "  - " << problem.message << "\n";
            return false;
        }
        out_ << name << ": ok (" << Plural(model->Pins.size(), "pin") << ")\n";
        LevelSolver::Solution solution = LevelSolver::Solve(*model);
        out_ << "  wins with pins (hero's score after each):";
        for (const auto& step : solution.steps)
            out_ << " " << step.pin << " (" << step.heroScore << ")";
        out_ << "\n";
        // Measure is a separate search from Solve with a verdict of its own, so a level can pass
        // and still end without forgiveness figures. That does not change the result: the method
        // still returns true.
        LevelSolver::Forgiveness forgiveness = LevelSolver::Measure(*model);
        if (forgiveness.verdict == LevelSolver::Verdict::Solvable)
            out_ << "  forgiving: " << forgiveness.winningFirstMoves << " of "
                 << forgiveness.firstMoves << " first moves can still win; "
                 << forgiveness.winningOrders << " of " << forgiveness.allOrders << " orders win\n";
        else {
            // Counting every winning order explores every reachable state, so it gives up on
            // levels the search for one winning order still solves.
            std::string why = game::LevelCheck::WhyUndecided(
                forgiveness.verdict, model->Pins.size(), forgiveness.states);
            out_ << "  forgiving: not measured: "
                 << (why.empty() ? "no winning order counted" : why) << "\n";
        }
        // Reached only when FindRebalanceProblem found nothing, so the claim covers the seeds
        // asked for: with seeds at 5 it reads "from 0 to 4".
        if (seeds > 0)
            out_ << "  rescored: wins with every seed from 0 to " << seeds - 1 << "\n";
        return true;
    }

    std::ostream& out_;
};

} // namespace

bool LevelsTool::IsPlainName(const std::string& name) {
    // The editor's rule for the names it saves under, so every level it saves can be named here.
    return game::RedactorManager::IfPlainStageName(name);
}

// Either sign is enough: "levels/Stage3" counts by its slash and "Stage3.json" by its ending,
// while "Stage3" stays a name for the content folder. Both Run and Load ask this, so an argument
// is checked and loaded by the same rule.
bool LevelsTool::IsLevelPath(const std::string& arg) {
    return arg.find('/') != std::string::npos || arg.ends_with(".json");
}

bool LevelsTool::IsLevelFilePath(const std::string& arg) {
    if (!arg.ends_with(".json"))
        return false;
    // Not a bare extension: the file needs a name.
    const std::string file = std::filesystem::path(arg).filename().string();
    // "levels/.json" passes the ending test, but its file name is just the 5 characters of
    // ".json", so it is refused; "a.json" has 6 and passes.
    return file.size() > std::string_view(".json").size();
}

std::string LevelsTool::UsageText() {
    return "Usage: pinbridge-levels [--content DIR] COMMAND\n"
           "\n"
           "Commands:\n"
           "  check [LEVEL...] [--seeds N]\n"
           "                      report each level's problems, or \"ok\" with a winning order\n"
           "                      and how forgiving it is (default: all 13 levels in play "
           "order);\n"
           "                      --seeds N also rescores each level from seeds 0 to N-1 as\n"
           "                      the game does and reports the first seed it cannot be won "
           "with\n"
           "  solve LEVEL         a winning order, with the hero's score after each step\n"
           "  rebalance LEVEL SEED\n"
           "                      print the level rescored from SEED as later levels are\n"
           "                      (start score 50..99); which pin of a kind gets which\n"
           "                      score changes from run to run. Never writes a file.\n"
           "\n"
           "Options:\n"
           "  --content DIR       the content folder holding Stages/ (default: "
           "$PINBRIDGE_CONTENT,\n"
           "                      else the source tree's content folder)\n"
           "  --help              show this text\n"
           "\n"
           "LEVEL is a level's name in the content folder (letters, digits, _ and -: Stage3)\n"
           "or the path of a level file ending in .json (content/Stages/Stage3.json).\n"
           "Exit status: 0 all well, 1 a level has problems or cannot be loaded, 2 bad "
           "usage.\n";
}

int LevelsTool::Run(const std::vector<std::string>& args,
                    const std::filesystem::path& defaultContent, std::ostream& out,
                    std::ostream& err) {
    auto usage = [&](const std::string& message) {
        err << "pinbridge-levels: " << message << "\n\n" << UsageText();
        return UsageError;
    };
    // Looked for over all arguments before the others are read, so help wins even behind a
    // mistyped option or without a content folder.
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            out << UsageText();
            return Ok;
        }

    // Later sources override earlier ones: the default, then a non-empty PINBRIDGE_CONTENT, then
    // --content, whose last use wins if it is repeated.
    std::filesystem::path content = defaultContent;
    if (const char* env = std::getenv("PINBRIDGE_CONTENT"); env && *env)
        content = env;
    std::size_t at = 0;
    // Only options before the command are read here; the first argument without a leading dash
    // ends the loop and is taken as the command. A --content after it is left to the command's own
    // checks.
    while (at < args.size() && args[at].starts_with("-")) {
        if (args[at] != "--content")
            return usage("unknown option \"" + args[at] + "\"");
        if (at + 1 >= args.size() || args[at + 1].empty())
            return usage("--content needs a folder");
        content = args[at + 1];
        at += 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        err << "pinbridge-levels: the content folder \"" << content.string()
            << "\" does not exist\n";
        return UsageError;
    }
    if (at >= args.size())
        return usage("no command given");
    const std::string command = args[at++];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());

    int seeds = 0;
    if (command == "check") {
        // Takes --seeds N out of the arguments wherever it stands, leaving only levels. For
        // "Stage1 --seeds 5 Stage2" the option is met at i = 1, two entries are erased, and i
        // stays at 1, where Stage2 now stands.
        for (std::size_t i = 0; i < rest.size();) {
            if (!rest[i].starts_with("-")) {
                ++i;
                continue;
            }
            if (rest[i] != "--seeds")
                return usage("unknown option \"" + rest[i] + "\"");
            if (seeds > 0)
                return usage("--seeds is given twice");
            std::optional<int> count =
                i + 1 < rest.size() ? ParseSeed(rest[i + 1]) : std::optional<int>{};
            if (!count || *count < 1)
                return usage("--seeds needs a whole number of seeds from 1 to 2147483647" +
                             (i + 1 < rest.size() ? ", not \"" + rest[i + 1] + "\"" : ""));
            seeds = *count;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i),
                       rest.begin() + static_cast<std::ptrdiff_t>(i + 2));
        }
    }

    // For rebalance only the first argument is a level; the second is a seed with a check of its
    // own further down. The other commands have every argument tested as a level.
    std::size_t names =
        command == "rebalance" ? std::min<std::size_t>(rest.size(), 1) : rest.size();
    // A path and a name follow different rules, chosen by IsLevelPath: "notes/Stage3" is a path
    // without the ending and is refused, though its file part alone would be a good name.
    for (std::size_t i = 0; i < names; ++i)
        if (IsLevelPath(rest[i]) ? !IsLevelFilePath(rest[i]) : !IsPlainName(rest[i]))
            return usage("\"" + rest[i] +
                         "\" is not a level name or the path of a .json file: name a level "
                         "with letters, digits, _ and - only (Stage3), or give the "
                         "file's path ending in .json (content/Stages/Stage3.json)");

    engine::Resources::SetContentRoot(content);
    // The loader's "File loaded" lines would only clutter the report.
    engine::Log::SetEcho(false);
    Session session(out);

    if (command == "check") {
        // No names means the shipped set. These names are added after the check above, so they do
        // not pass through it.
        if (rest.empty())
            for (int level = 0; level < kShippedLevels; ++level)
                rest.push_back(game::LevelNameHelper::GetLevelFileName(level));
        return session.Check(rest, seeds);
    }
    if (command == "solve") {
        if (rest.size() != 1)
            return usage("solve takes one level");
        return session.Solve(rest[0]);
    }
    if (command == "rebalance") {
        if (rest.size() != 2)
            return usage("rebalance takes a level and a seed");
        // ParseSeed lets zero and negative seeds through here; the floor of 1 applies only to the
        // --seeds count.
        std::optional<int> seed = ParseSeed(rest[1]);
        if (!seed)
            return usage("the seed must be a whole number from -2147483648 to 2147483647, not \"" +
                         rest[1] + "\"");
        return session.Rebalance(rest[0], *seed);
    }
    return usage("unknown command \"" + command + "\"");
}

} // namespace app
