/*
 * Holds the level files that ship with the game to the rules they were designed by: each can be
 * won, also after rescoring, and layout, difficulty, crowns and camera shift stay within set
 * bounds. The fixture loads every level into two parallel lists, names and records, which the
 * tests walk by a shared index. Further tests check the tools behind those rules, the camera
 * projection and LevelCheck, either on small levels built in place or on a shipped level with one
 * deliberate fault.
 */
#include "engine/resources/Resources.h"
#include "game/core/LevelNameHelper.h"
#include "game/level/BalanceSystem.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelSolver.h"
#include "game/level/SaveHelper.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kLevelCount = LevelNameHelper::_tutorialLevelsNum + LevelNameHelper::_levelsNum;

// Both multipliers are treated as one group, since the layout rules ask the same of them: a score
// of 0.
bool IsMultiplier(PinType type) {
    return type == PinType::MultX2 || type == PinType::MultX3;
}

int Crowns(const LevelModel& model) {
    return static_cast<int>(std::count_if(model.Pins.begin(), model.Pins.end(),
                                          [](const auto& pin) { return pin.IfHasCrown; }));
}

// The tests stream this text into their assertions, and the framework evaluates it only on a
// failure. A passing check does not search for problems a second time.
std::string Problems(const LevelModel& model) {
    std::string text;
    for (const auto& problem : LevelCheck::FindProblems(model))
        text += "\n  " + problem.message;
    return text;
}

// FirstPinIndex must be in range here. There is no check, and the cast would turn a negative index
// into a huge one.
engine::Vec3 Entry(const LevelModel& model) {
    return model.Pins[static_cast<std::size_t>(model.FirstPinIndex)].P;
}

std::vector<engine::Vec3> Positions(const LevelModel& model) {
    std::vector<engine::Vec3> points;
    for (const auto& pin : model.Pins)
        points.push_back(pin.P);
    return points;
}

// The shipped levels in play order, read the way the game reads them.
class ShippedLevelsTest : public ::testing::Test {
protected:
    // A level that fails to load throws out of SetUp. The framework then skips the test body but
    // still runs TearDown, so the previous content root comes back in that case too.
    void SetUp() override {
        previousRoot_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        for (int level = 0; level < kLevelCount; ++level) {
            // The level number serves as the index into both lists, so names_[i] and levels_[i]
            // always belong together.
            names_.push_back(LevelNameHelper::GetLevelFileName(level));
            levels_.push_back(SaveHelper::LoadObject<LevelModel>(names_.back()));
        }
    }
    void TearDown() override { engine::Resources::SetContentRoot(previousRoot_); }

    // As a member it is constructed before SetUp runs, so it is in place while the levels load.
    engine::testing::LogCapture log_;
    std::filesystem::path previousRoot_;
    std::vector<std::string> names_;
    std::vector<LevelModel> levels_;
};

TEST_F(ShippedLevelsTest, EveryLevelLoadsWithoutProblemsAndCanBeWon) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        SCOPED_TRACE(names_[i]);
        const LevelModel& model = levels_[i];
        EXPECT_TRUE(LevelCheck::FindProblems(model).empty()) << Problems(model);
        LevelSolver::Solution solution = LevelSolver::Solve(model);
        // ASSERT and not EXPECT, because there is no winning order to replay unless the level is
        // solvable.
        ASSERT_EQ(solution.verdict, LevelSolver::Verdict::Solvable);
        // Plays the order that was found from the start, so the solver's verdict is backed by a
        // complete run and not taken on its word.
        EXPECT_TRUE(LevelSolver::Replay(model, solution.Order()));
    }
}

TEST_F(ShippedLevelsTest, RebalancedLevelsCanStillBeWon) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        for (int seed : {0, 1, 42, 777, 5000, 9999, 10000}) {
            SCOPED_TRACE(names_[i] + " seed " + std::to_string(seed));
            // RebalanceModel changes the record it is given. Each seed gets its own copy, so that
            // one rescoring does not build on the last.
            LevelModel model = levels_[i];
            BalanceSystem().RebalanceModel(model, 50, 100, seed);
            EXPECT_EQ(LevelSolver::Solve(model).verdict, LevelSolver::Verdict::Solvable);
            // Winning is not enough: the new scores must also pass the same checks as the shipped
            // ones.
            std::vector<LevelCheck::Problem> problems = LevelCheck::FindProblems(model);
            EXPECT_TRUE(problems.empty()) << Problems(model);
        }
    }
}

TEST_F(ShippedLevelsTest, LevelsFollowTheLayoutRules) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        SCOPED_TRACE(names_[i]);
        const LevelModel& model = levels_[i];
        engine::Vec3 entry = Entry(model);
        for (std::size_t p = 0; p < model.Pins.size(); ++p) {
            const auto& pin = model.Pins[p];
            // The entry pin is the point the distances are measured from. Its own distance is 0,
            // which would fail the minimum of 2.
            if (p != static_cast<std::size_t>(model.FirstPinIndex)) {
                float ahead = pin.P.z - entry.z;
                EXPECT_GE(ahead, 2.0f) << "pin " << p;
                EXPECT_LE(ahead, 16.0f) << "pin " << p;
                EXPECT_LE(std::fabs(pin.P.x - entry.x), 4.0f) << "pin " << p;
            }
            // Starting at p + 1 compares each pair once and keeps a pin from being measured
            // against itself.
            for (std::size_t q = p + 1; q < model.Pins.size(); ++q)
                EXPECT_GE(engine::Vec3::Distance(pin.P, model.Pins[q].P), 2.5f)
                    << "pins " << p << " and " << q;
            if (IsMultiplier(pin.Type)) {
                EXPECT_EQ(pin.Score, 0) << "pin " << p;
            } else {
                EXPECT_GE(pin.Score, 1) << "pin " << p;
                EXPECT_LE(pin.Score, 300) << "pin " << p;
            }
        }
    }
}

TEST_F(ShippedLevelsTest, DifficultyRisesThroughThePlayOrder) {
    auto kinds = [](const LevelModel& model) {
        std::set<PinType> found;
        // Either multiplier is entered as MultX2, so a level with only MultX3 pins still counts as
        // having a multiplier and can equal the full set below.
        for (const auto& pin : model.Pins)
            found.insert(IsMultiplier(pin.Type) ? PinType::MultX2 : pin.Type);
        return found;
    };
    const std::set<PinType> all{PinType::Neutral, PinType::Enemy, PinType::EnemyAdd,
                                PinType::MultX2};

    // The first tutorial: a few neutral pins and one weak enemy, any order wins.
    const LevelModel& first = levels_[0];
    EXPECT_GE(first.Pins.size(), 3u);
    EXPECT_LE(first.Pins.size(), 4u);
    EXPECT_EQ(kinds(first), (std::set<PinType>{PinType::Neutral, PinType::Enemy}));
    LevelSolver::Forgiveness easy = LevelSolver::Measure(first);
    // Equal counts mean that no order of play loses.
    EXPECT_EQ(easy.winningOrders, easy.allOrders);
    // The second brings in a multiplier and an enemy-add.
    EXPECT_EQ(kinds(levels_[1]), all);

    // The first two levels have rules of their own above. From the third on, each is compared with
    // its predecessor, and an equal number of pins is allowed.
    for (std::size_t i = 2; i < levels_.size(); ++i) {
        SCOPED_TRACE(names_[i]);
        EXPECT_GE(levels_[i].Pins.size(), levels_[i - 1].Pins.size());
        EXPECT_EQ(kinds(levels_[i]), all);
        // Order matters: a careless player can lose.
        LevelSolver::Forgiveness forgiveness = LevelSolver::Measure(levels_[i]);
        // Strictly fewer winning first moves than possible ones means that at least one opening
        // already loses the level.
        EXPECT_LT(forgiveness.winningFirstMoves, forgiveness.firstMoves);
    }
    EXPECT_GE(levels_[2].Pins.size(), 5u);
    EXPECT_GE(levels_.back().Pins.size(), 13u);
    EXPECT_LE(levels_.back().Pins.size(), 15u);
}

// Ten saved crowns open the kingdom, which takes them all; over three rounds of the stage
// files that must happen every five or six levels. Only the enemy fight hands a crown to the
// hero's stack, so crowns stand on Enemy pins alone (which also keeps them off the entry pin).
TEST_F(ShippedLevelsTest, CrownsStandOnEnemiesAndReachTenEveryFiveOrSixLevels) {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        SCOPED_TRACE(names_[i]);
        EXPECT_GE(Crowns(levels_[i]), 1);
        EXPECT_LE(Crowns(levels_[i]), 2);
        for (std::size_t p = 0; p < levels_[i].Pins.size(); ++p) {
            if (levels_[i].Pins[p].IfHasCrown) {
                EXPECT_EQ(levels_[i].Pins[p].Type, PinType::Enemy) << "pin " << p;
            }
        }
    }
    int saved = 0;
    int sinceKingdom = 0;
    // The count is the two tutorials plus three passes over the stage files. Level numbers
    // therefore run past the loaded lists, and the names repeat.
    for (int level = 0; level < 2 + 3 * LevelNameHelper::_levelsNum; ++level) {
        std::string name = LevelNameHelper::GetLevelFileName(level);
        // Because of those repeats the record is looked up by file name and not by level number.
        auto at = std::find(names_.begin(), names_.end(), name) - names_.begin();
        saved += Crowns(levels_[static_cast<std::size_t>(at)]);
        ++sinceKingdom;
        // If five levels bring 9 crowns, the sixth lifts the total to 10 or 11 and the kingdom
        // opens after six. The count then restarts at 0, without carrying the surplus over. With
        // at most two crowns in a level, five levels is the fastest possible.
        if (saved >= 10) {
            EXPECT_GE(sinceKingdom, 5) << "after level number " << level;
            EXPECT_LE(sinceKingdom, 6) << "after level number " << level;
            saved = 0;
            sinceKingdom = 0;
        }
    }
}

TEST_F(ShippedLevelsTest, CameraShiftIsTheClosestThatFramesEveryPin) {
    engine::Vec3 forward = LevelCamera::Rotation() * engine::Vec3::Forward();
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        SCOPED_TRACE(names_[i]);
        const LevelModel& model = levels_[i];
        engine::Vec3 entry = Entry(model);
        std::vector<engine::Vec3> points = Positions(model);
        engine::Vec3 fit = LevelCamera::FitShift(points, entry);
        // The shift is relative to the entry pin, so the camera stands at entry plus shift. One
        // pin outside the margin is enough to fail the whole level.
        auto frames = [&](engine::Vec3 shift, float margin) {
            return std::all_of(points.begin(), points.end(), [&](engine::Vec3 p) {
                return LevelCamera::IsInView(entry + shift, p, margin);
            });
        };
        // The computed fit is held to the margin including the slack, while the shift stored in
        // the file has to meet the plain margin only.
        const float margin = LevelCamera::ViewMargin + LevelCamera::FitSlack;
        EXPECT_TRUE(frames(fit, margin));
        // Moving the camera one unit along its view direction must push some pin out. This shows
        // that the fit is tight and not merely far enough away.
        EXPECT_FALSE(frames(fit + forward * 1.0f, margin)) << "a step closer still frames";
        // Reading the optional shift requires it to be present, which LevelCheck demands of every
        // shipped level.
        EXPECT_TRUE(frames(engine::Vec3(*model.CameraShift), LevelCamera::ViewMargin));
    }
}

TEST(LevelCameraTest, ProjectsThroughThePitchedPortraitFrame) {
    engine::Vec3 camera{0, 10, -5};
    engine::Vec3 forward = LevelCamera::Rotation() * engine::Vec3::Forward();
    // The camera looks 55 degrees downwards without turning sideways, so its forward direction is
    // about (0, -0.819, 0.574).
    EXPECT_NEAR(forward.y, -std::sin(55.0f * engine::kDegToRad), 1e-5f);
    EXPECT_NEAR(forward.z, std::cos(55.0f * engine::kDegToRad), 1e-5f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-6f);

    // A point straight ahead lands in the middle of the frame at any distance, and viewport
    // coordinates run from 0 to 1.
    auto centre = LevelCamera::ViewportPoint(camera, camera + forward * 12.0f);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre->y, 0.5f, 1e-5f);
    // A point behind the camera has no place in the frame, so the result is empty.
    EXPECT_FALSE(LevelCamera::ViewportPoint(camera, camera - forward * 3.0f));

    // At depth d the frame is 2 d tan(30°) high and 1080/1920 of that wide; the margin keeps
    // a pin 8 % of each side away from the edges.
    float depth = 12.0f;
    // At depth 12 the half height is about 6.93, and 1080/1920 of that gives a half width of about
    // 3.90.
    float halfWidth = depth * std::tan(30.0f * engine::kDegToRad) * 1080.0f / 1920.0f;
    engine::Vec3 right = LevelCamera::Rotation() * engine::Vec3::Right();
    engine::Vec3 up = LevelCamera::Rotation() * engine::Vec3::Up();
    // Both arguments are fractions of half the frame, measured from its centre, so 1 and -1 lie on
    // the edges. Dividing the width by the aspect ratio again gives the half height.
    auto at = [&](float across, float upward) {
        return camera + forward * depth + right * (across * halfWidth) +
               up * (upward * halfWidth * 1920.0f / 1080.0f);
    };
    // A margin of 0.08 leaves the viewport range from 0.08 to 0.92. The fraction 0.82 lands at 0.5
    // + 0.41 = 0.91, just inside, and 0.86 lands at 0.93, just outside.
    EXPECT_TRUE(LevelCamera::IsInView(camera, at(0.82f, 0.0f)));
    EXPECT_FALSE(LevelCamera::IsInView(camera, at(0.86f, 0.0f)));
    EXPECT_TRUE(LevelCamera::IsInView(camera, at(0.0f, -0.82f)));
    EXPECT_FALSE(LevelCamera::IsInView(camera, at(0.0f, -0.86f)));
    EXPECT_FALSE(LevelCamera::IsInView(camera, at(-1.2f, 0.0f)));
}

// Each fault, made in a copy of a shipped level, is reported for the right pin.
TEST_F(ShippedLevelsTest, CheckNamesEachFaultAndThePinItConcerns) {
    using Issue = LevelCheck::Issue;
    const LevelModel& base = levels_[2];
    // The cases below change pin 0 and expect it to be treated as the entry, which holds only
    // while the entry index is 0.
    ASSERT_EQ(base.FirstPinIndex, 0);
    // Finds the first pin of a kind, as do the two searches after it. The index serves both to
    // place the fault and as the pin expected in the report. The third level holds all the kinds,
    // as the difficulty test requires, so the -1 is not expected to be returned.
    auto enemyAt = [&]() {
        for (std::size_t p = 0; p < base.Pins.size(); ++p)
            if (base.Pins[p].Type == PinType::Enemy)
                return static_cast<int>(p);
        return -1;
    };
    auto multiplierAt = [&]() {
        for (std::size_t p = 0; p < base.Pins.size(); ++p)
            if (IsMultiplier(base.Pins[p].Type))
                return static_cast<int>(p);
        return -1;
    };
    auto castleAt = [&]() {
        for (std::size_t p = 0; p < base.Pins.size(); ++p)
            if (base.Pins[p].Type == PinType::EnemyAdd)
                return static_cast<int>(p);
        return -1;
    };
    // Returns a reference into the copied level, so an assignment through it changes that copy.
    auto pin = [](LevelModel& m, int p) -> LevelModel::PinModel& {
        return m.Pins[static_cast<std::size_t>(p)];
    };
    struct Case {
        const char* what;
        std::function<void(LevelModel&)> change;
        Issue issue;
        // Faults that concern the level as a whole carry -1 instead of a pin index.
        int pin;
    };
    const int enemy = enemyAt();
    const int multiplier = multiplierAt();
    const int castle = castleAt();
    const Case cases[] = {
        {"no pins", [](LevelModel& m) { m.Pins.clear(); }, Issue::NoPins, -1},
        {"only the entry pin", [](LevelModel& m) { m.Pins.resize(1); }, Issue::OnlyEntryPin, -1},
        {"entry past the end", [](LevelModel& m) { m.FirstPinIndex = 9; }, Issue::EntryOutOfRange,
         -1},
        {"negative entry", [](LevelModel& m) { m.FirstPinIndex = -1; }, Issue::EntryOutOfRange, -1},
        {"enemy entry", [&](LevelModel& m) { pin(m, 0).Type = PinType::Enemy; },
         Issue::EntryNotNeutral, 0},
        {"crowned entry", [&](LevelModel& m) { pin(m, 0).IfHasCrown = true; }, Issue::EntryHasCrown,
         0},
        {"no camera shift", [](LevelModel& m) { m.CameraShift.reset(); }, Issue::NoCameraShift, -1},
        {"26 enemies",
         [&](LevelModel& m) {
             // The extra enemies form a grid of six to a row, 3 units apart both ways, so they do
             // not crowd each other. The integer division k / 6 gives the row: the last one, k =
             // 25, stands at x = -4.5 and z = 42.
             for (int k = 0; k < 26; ++k) {
                 LevelModel::PinModel extra;
                 extra.Type = PinType::Enemy;
                 extra.Score = 1;
                 extra.P = {static_cast<float>(k % 6) * 3.0f - 7.5f, 0,
                            30.0f + static_cast<float>(k / 6) * 3.0f};
                 m.Pins.push_back(extra);
             }
         },
         Issue::TooManyEnemies, -1},
        {"scored multiplier", [&](LevelModel& m) { pin(m, multiplier).Score = 5; },
         Issue::MultiplierScore, multiplier},
        {"crowned multiplier", [&](LevelModel& m) { pin(m, multiplier).IfHasCrown = true; },
         Issue::CrownNotOnEnemy, multiplier},
        {"crowned enemy-add", [&](LevelModel& m) { pin(m, castle).IfHasCrown = true; },
         Issue::CrownNotOnEnemy, castle},
        {"negative score", [&](LevelModel& m) { pin(m, enemy).Score = -3; }, Issue::NegativeScore,
         enemy},
        {"overlapping pins",
         [&](LevelModel& m) {
             // Pin 1 is put one unit beside pin 2. Of the two, the report names the lower index.
             pin(m, 1).P = engine::Vec3(pin(m, 2).P) + engine::Vec3{1.0f, 0, 0};
         },
         Issue::PinsTooClose, 1},
        {"floating pin", [&](LevelModel& m) { pin(m, 3).P.y = 0.5f; }, Issue::OffGround, 3},
        {"pin far to the side", [&](LevelModel& m) { pin(m, 3).P.x = 30.0f; }, Issue::OutOfView, 3},
        {"unbeatable enemy", [&](LevelModel& m) { pin(m, enemy).Score = 9999; }, Issue::NotSolvable,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one fault from leaking into the next.
        LevelModel model = base;
        c.change(model);
        std::vector<LevelCheck::Problem> problems = LevelCheck::FindProblems(model);
        // One change can cause more than one problem, so the expected issue is searched for and
        // need not come first or stand alone.
        auto found = std::find_if(problems.begin(), problems.end(),
                                  [&](const auto& p) { return p.issue == c.issue; });
        ASSERT_NE(found, problems.end()) << Problems(model);
        EXPECT_EQ(found->pin, c.pin);
        if (c.pin >= 0) {
            // Leaving off the first letter lets the text match both "Pin" and "pin" in front of
            // the number.
            EXPECT_NE(found->message.find("in " + std::to_string(c.pin)), std::string::npos)
                << found->message;
        }
    }

    // The suggested shift in an out-of-view report frames the changed level.
    LevelModel wide = base;
    pin(wide, 3).P.x = 9.0f;
    // The fit depends on where the pins stand, so it is computed after pin 3 has moved.
    engine::Vec3 fit = LevelCamera::FitShift(Positions(wide), Entry(wide));
    wide.CameraShift = fit;
    EXPECT_TRUE(LevelCheck::FindProblems(wide).empty()) << Problems(wide);
}

// A pin on the centre line, z ahead of the origin.
void AddInLine(LevelModel& model, PinType type, int score, float z) {
    LevelModel::PinModel pin;
    pin.Type = type;
    pin.Score = score;
    pin.P = {0, 0, z};
    model.Pins.push_back(pin);
}

TEST(LevelCheckTest, UnwinnableLevelNamesTheLongestRunAndThePinsThatStopIt) {
    LevelModel model;
    auto add = [&](PinType type, int score, float z) { AddInLine(model, type, score, z); };
    add(PinType::Neutral, 5, 0);
    add(PinType::Enemy, 40, 3);
    add(PinType::Neutral, 5, 6);
    add(PinType::EnemyAdd, 30, 9);
    // Set once all the pins are in place. Without a fitting shift, camera problems would join the
    // list and the check for exactly one problem would fail.
    model.CameraShift = LevelCamera::FitShift(Positions(model), Entry(model));
    std::vector<LevelCheck::Problem> problems = LevelCheck::FindProblems(model);
    ASSERT_EQ(problems.size(), 1u) << Problems(model);
    EXPECT_EQ(problems[0].issue, LevelCheck::Issue::NotSolvable);
    // The entry gives 5 points and pin 2 another 5. With 10 points the hero beats neither the
    // enemy of 40 nor the enemy-add of 30, so the run ends there and both are named.
    EXPECT_NE(problems[0].message.find("(pins 0, 2)"), std::string::npos) << problems[0].message;
    EXPECT_NE(problems[0].message.find("10 points"), std::string::npos);
    EXPECT_NE(problems[0].message.find("pin 1 (Enemy 40), pin 3 (EnemyAdd 30)"), std::string::npos);
}

// Won as written, lost once rescored: the rescoring counts on a doubled start score, but a
// multiplier entry pin doubles the hero's 0.
TEST(LevelCheckTest, RescoringReportsTheFirstSeedThatCannotBeWonByFilePinIndices) {
    LevelModel model;
    auto add = [&](PinType type, int score, float z) { AddInLine(model, type, score, z); };
    add(PinType::MultX2, 0, 0);
    add(PinType::Enemy, 3, 4);
    add(PinType::Neutral, 5, 8);
    model.CameraShift = LevelCamera::FitShift(Positions(model), Entry(model));
    // As written, the entry doubles 0 to 0, the neutral pin brings 5, and 5 beats the enemy of 3.
    // This shows that a later failure comes from the rescoring alone.
    ASSERT_EQ(LevelSolver::Solve(model).verdict, LevelSolver::Verdict::Solvable);

    // The second argument is the number of seeds, so 10 tries 0 to 9. The search reports the first
    // one that fails, here seed 0.
    std::optional<LevelCheck::Problem> problem = LevelCheck::FindRebalanceProblem(model, 10);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->issue, LevelCheck::Issue::RebalancedNotSolvable);
    const std::string& message = problem->message;
    EXPECT_NE(message.find("seed 0 (of 0 to 9)"), std::string::npos) << message;
    // Pins named as in the file, though the search ran over them in another order.
    EXPECT_NE(message.find("(pins 0, 2) leaves the hero with 0 points"), std::string::npos)
        << message;
    // The text stops before the number, because the enemy's new score depends on the rescoring.
    EXPECT_NE(message.find("beats it: pin 1 (Enemy "), std::string::npos) << message;

    // A Neutral entry gives the rescoring its start: every seed wins.
    model.Pins[0].Type = PinType::Neutral;
    model.Pins[0].Score = 2;
    EXPECT_FALSE(LevelCheck::FindRebalanceProblem(model, 50));
    // Nothing to rescore without an entry pin; FindProblems says why.
    model.FirstPinIndex = 3;
    EXPECT_FALSE(LevelCheck::FindRebalanceProblem(model, 50));
}

} // namespace
} // namespace game
