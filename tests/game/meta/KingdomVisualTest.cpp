/*
 * Tests for the kingdom's scenery, which is revealed part by part as the score grows. Making a
 * KingdomVisual settles one stored seed per group and has each group build its reveal order;
 * showing and announcing wait for the first step. From then on an added score raises an event, and
 * the visual turns the saved total into a percent, shows that share of each group, and saves and
 * announces the percent. A group must be prepared before it is shown, since Show works on the
 * order that Prepare built. Expected seeds are drawn in advance from the same random state.
 */
#include "engine/random/Random.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/util/ListExtentions.h"
#include "tests/game/meta/KingdomWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The store key of the seeds. Tests also write to it directly, to set up records that Save would
// not produce.
constexpr const char* kKey = "kingdom_visual";

// The seeds of a stored record written exactly as {"Seeds":[a,b,...]}; none for any other text.
std::optional<std::vector<int>> StoredSeeds() {
    // Extra spaces or another member give none, so comparing the result with a list of seeds also
    // checks the exact layout of the stored text.
    const std::string text = StoredRecord();
    const std::string head = "{\"Seeds\":[", tail = "]}";
    if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail))
        return std::nullopt;
    const std::string list = text.substr(head.size(), text.size() - head.size() - tail.size());
    std::vector<int> seeds;
    // An empty list is a valid record and differs from none. Without this return the loop would
    // meet an empty number and report none.
    if (list.empty())
        return seeds;
    std::size_t at = 0;
    for (;;) {
        // With no comma left, find returns npos and min turns it into the end of the list. For
        // "5,12" the first piece ends at 1, the second starts at 2 and ends at 4, the size, which
        // ends the loop.
        const std::size_t comma = std::min(list.find(',', at), list.size());
        int seed = 0;
        const char* first = list.data() + at;
        const char* last = list.data() + comma;
        auto [end, ec] = std::from_chars(first, last, seed);
        // The number has to fill its whole piece. "1.5" stops at the dot, 2147483648 is out of
        // range and a trailing comma leaves an empty piece, so each of them gives none.
        if (ec != std::errc() || end != last || first == last)
            return std::nullopt;
        seeds.push_back(seed);
        if (comma == list.size())
            return seeds;
        at = comma + 1;
    }
}

// The seeds a fresh record would draw after Random::Seed(seed).
std::vector<int> DrawnSeeds(std::uint64_t seed, int count) {
    // The formula has to match the one the kingdom uses for its own draws: a random value of 0.5
    // becomes seed 5000.
    engine::Random::Seed(seed);
    std::vector<int> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(static_cast<int>(engine::Random::Value() * 10000.0f));
    // Seeding again rewinds the random source, so the kingdom made next draws these same numbers.
    // Any other draw made in between would shift them.
    engine::Random::Seed(seed);
    return seeds;
}

// Hears every building percent announced while it lives.
class PercentRecorder {
public:
    // Subscribes on construction, so a recorder made before the kingdom's first step also hears
    // the first announcement.
    PercentRecorder() {
        EventsManager::OnBuildingPercentChanged.Subscribe(this, &PercentRecorder::Heard);
    }
    // The event outlives the recorder and would otherwise go on calling a destroyed object.
    ~PercentRecorder() {
        EventsManager::OnBuildingPercentChanged.Unsubscribe(this, &PercentRecorder::Heard);
    }
    // The subscription is tied to this address. A copy would not be subscribed, yet its destructor
    // would unsubscribe.
    PercentRecorder(const PercentRecorder&) = delete;
    PercentRecorder& operator=(const PercentRecorder&) = delete;

    std::vector<float> heard;

private:
    void Heard(float percent) { heard.push_back(percent); }
};

// --- Saved seeds -------------------------------------------------------------------------

TEST(KingdomVisualSeedsTest, FirstStartStoresOneSeedPerGroupAndLaterStartsKeepThem) {
    KingdomWorld world;
    KingdomVisualGroup* walls = world.MakeGroup(ShowType::Height, world.MakeStack("Wall", 4));
    KingdomVisualGroup* houses = world.MakeGroup(ShowType::Distance, world.MakeStack("House", 4));
    KingdomVisualGroup* trees = world.MakeGroup(ShowType::Random, world.MakeStack("Tree", 12));

    // Drawn after the groups are made and right before the kingdom, so nothing else can use the
    // random source in between.
    const std::vector<int> expected = DrawnSeeds(777, 3);
    KingdomVisual* first = world.MakeVisual({walls, houses, trees});
    ASSERT_EQ(StoredSeeds(), expected) << StoredRecord();
    for (int seed : expected) {
        EXPECT_GE(seed, 0);
        // 10000 itself is accepted, as a random value of exactly 1 would give it.
        EXPECT_LE(seed, 10000);
    }
    const std::vector<std::string> treeOrder = Names(trees->SortedObjects());
    EXPECT_THAT(treeOrder,
                ElementsAreArray(Names(ListExtentions::Shuffle(trees->_objects, expected[2]))))
        << "group i is shuffled with seed i";

    // A later start: the store read again from disk, a random source in another state.
    world.scene().DestroyImmediate(&first->Owner());
    engine::KeyValueStore::OpenGlobal(world.folder().path());
    engine::Random::Seed(4242);
    // Emptied so that the order checked below has to come from the second kingdom and cannot be
    // left over from the first.
    trees->_sortedObjects.clear();
    world.MakeVisual({walls, houses, trees});
    EXPECT_EQ(StoredSeeds(), expected);
    EXPECT_THAT(Names(trees->SortedObjects()), ElementsAreArray(treeOrder));
    EXPECT_TRUE(world.log().Of(engine::LogType::Warning).empty());
}

TEST(KingdomVisualSeedsTest, MissingSeedsAreAppendedAndStoredOnesKept) {
    struct Case {
        const char* name;
        std::optional<std::string> stored; // none: the key is absent
        std::vector<int> kept;             // the stored seeds that must come first
        bool rewritten;                    // else the stored text is left exactly as it was
    };
    // The kept column is read for rewritten rows alone; the other rows are compared as text. A
    // record with more seeds than groups is left whole, not cut to three.
    const Case cases[] = {
        {"absent", std::nullopt, {}, true},
        {"empty text", "", {}, true},
        {"empty list", R"({"Seeds":[]})", {}, true},
        {"one of three", R"({"Seeds":[5]})", {5}, true},
        {"two of three", R"({"Seeds":[0,10000]})", {0, 10000}, true},
        {"exactly three", R"({"Seeds":[7,-8,9]})", {}, false},
        {"more than groups", R"({"Seeds":[1,2,3,4,5]})", {}, false},
        {"an unknown member beside", R"({"Other":1,"Seeds":[1,2,3]})", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KingdomWorld world;
        if (c.stored)
            engine::KeyValueStore::Global().SetString(kKey, *c.stored);
        std::vector<KingdomVisualGroup*> groups;
        for (int i = 0; i < 3; ++i)
            groups.push_back(world.MakeGroup(ShowType::Random, world.MakeStack("P", 5)));

        const std::vector<int> fresh = DrawnSeeds(99, 3);
        world.MakeVisual(groups);
        if (!c.rewritten) {
            EXPECT_EQ(StoredRecord(), *c.stored);
        } else {
            std::vector<int> expected = c.kept;
            // The random source is used for the missing seeds alone, so the fresh ones count from
            // 0 and not from the group's index. With 5 stored, the record becomes 5, fresh[0],
            // fresh[1].
            for (std::size_t i = 0; expected.size() < 3; ++i)
                expected.push_back(fresh[i]);
            EXPECT_EQ(StoredSeeds(), expected) << StoredRecord();
        }
        // An absent, empty or short record is a normal state and logs nothing, unlike the damaged
        // ones in the next test.
        EXPECT_TRUE(world.log().Lines().empty());
    }
}

TEST(KingdomVisualSeedsTest, ADamagedRecordIsReportedAndReplacedByFreshSeeds) {
    // These fail in different ways: broken syntax, something other than an object on top, Seeds
    // missing or not a list, and items that are not whole numbers or lie one beyond the range of
    // int. Note that "{}" counts as damaged, while empty text does not.
    const char* damaged[] = {
        "not json",
        R"({"Seeds":[1,2)",
        "[1,2,3]",
        "null",
        "{}",
        R"({"Seeds":"1,2,3"})",
        R"({"Seeds":[1.5,2]})",
        R"({"Seeds":[1,null]})",
        R"({"Seeds":[2147483648]})",
        R"({"Seeds":[-2147483649]})",
    };
    auto check = [](KingdomWorld& world, const std::string& what) {
        SCOPED_TRACE(what);
        KingdomVisualGroup* walls = world.MakeGroup(ShowType::Height, world.MakeStack("Wall", 3));
        KingdomVisualGroup* trees = world.MakeGroup(ShowType::Random, world.MakeStack("Tree", 6));
        // Both seeds are expected to be fresh: readable numbers such as the 1 and 2 of the cut-off
        // list are not rescued from a damaged record.
        const std::vector<int> fresh = DrawnSeeds(5, 2);
        world.MakeVisual({walls, trees});
        world.Step();

        EXPECT_EQ(StoredSeeds(), fresh) << StoredRecord();
        EXPECT_EQ(
            world.log().CountWith(engine::LogType::Warning, {"\"kingdom_visual\"", "damaged"}), 1);
        // The step above runs the first update as well, so this total shows that the damage is
        // reported once and not again later.
        EXPECT_EQ(world.log().Lines().size(), 1u);
        EXPECT_EQ(trees->SortedObjects().size(), 6u) << "the groups are prepared all the same";
    };
    for (const char* text : damaged) {
        // A new world for each text, so that the log is counted from zero.
        KingdomWorld world;
        engine::KeyValueStore::Global().SetString(kKey, text);
        check(world, text);
    }
    KingdomWorld world;
    // Here the stored value has the wrong type, where the texts above have the wrong content.
    engine::KeyValueStore::Global().SetInt(kKey, 3);
    check(world, "an int under the key");
}

TEST(KingdomVisualSeedsTest, SaveWritesCompactJsonThatLoadReadsBack) {
    engine::testing::GameWorld world;
    // INT_MIN and INT_MAX are the last values that must survive the trip; one step beyond either
    // is treated as damage in the test above.
    KingdomVisual::SaveClass record{{INT_MIN, -3, 0, 10000, INT_MAX}};
    KingdomVisual::SaveClass::Save(record);
    EXPECT_EQ(StoredRecord(), R"({"Seeds":[-2147483648,-3,0,10000,2147483647]})");

    // Starts with a seed that is not in the record, so a Load that appended instead of replacing
    // would show up.
    KingdomVisual::SaveClass loaded{{42}};
    KingdomVisual::SaveClass::Load(loaded);
    EXPECT_EQ(loaded.Seeds, record.Seeds);

    KingdomVisual::SaveClass::Save({});
    EXPECT_EQ(StoredRecord(), R"({"Seeds":[]})");
    KingdomVisual::SaveClass::Load(loaded);
    EXPECT_TRUE(loaded.Seeds.empty()) << "Load replaces what the record held";

    engine::KeyValueStore::Global().DeleteKey(kKey);
    // The list was just emptied, so it gets a seed again to prove that loading an absent key
    // clears it.
    loaded.Seeds = {1};
    KingdomVisual::SaveClass::Load(loaded);
    EXPECT_TRUE(loaded.Seeds.empty());
    EXPECT_TRUE(world.log().Lines().empty());
}

// --- Reveal order ------------------------------------------------------------------------

TEST(KingdomVisualGroupTest, HeightRevealsTheLowestFirstAndKeepsDesignerOrderOnTies) {
    KingdomWorld world;
    // P1 and P3 share height 1 and keep their list order, whatever their x and z. The result is
    // P1, P3, P2, P0, for heights 1, 1, 2 and 3.
    Parts parts = world.MakeParts("P", {{0, 3, 0}, {5, 1, 0}, {0, 2, 0}, {-5, 1, 9}});
    // World height counts, not the local one.
    engine::SceneObject* raised = world.scene().CreateObject("Raised");
    raised->GetTransform().SetPosition({0, 10, 0});
    engine::SceneObject* onTop = world.scene().CreateObject("OnTop", &raised->GetTransform());
    // Put first in the list with a local height of 0 but a world height of 10. Sorting by local
    // height would reveal it first; by world height it comes last.
    parts.insert(parts.begin(), onTop);
    // A part gone before the kingdom is prepared is left out.
    engine::SceneObject* gone = world.scene().CreateObject("Gone");
    // The entry is added while the object still exists and stays in the list after the object is
    // destroyed, so Prepare meets an entry with nothing behind it.
    parts.emplace_back(gone);
    world.scene().DestroyImmediate(gone);

    KingdomVisualGroup* group = world.MakeGroup(ShowType::Height, parts);
    group->Prepare(1);
    EXPECT_THAT(Names(group->SortedObjects()), ElementsAre("P1", "P3", "P2", "P0", "OnTop"));

    // Enough ties that an unstable sort would mix them up.
    std::vector<engine::Vec3> rows;
    // The heights repeat 2, 1, 0, which gives ten parts on each of three levels.
    for (int i = 0; i < 30; ++i)
        rows.push_back({static_cast<float>(i), static_cast<float>(2 - i % 3), 0});
    KingdomVisualGroup* terraces = world.MakeGroup(ShowType::Height, world.MakeParts("T", rows));
    terraces->Prepare(1);
    std::vector<std::string> expected;
    // The remainder 2 stands for height 0, so the lowest row comes first: T2, T5, T8 and so on,
    // then T1, T4, and at last T0, T3.
    for (int level = 2; level >= 0; --level)
        for (int i = level; i < 30; i += 3)
            expected.push_back("T" + std::to_string(i));
    EXPECT_EQ(Names(terraces->SortedObjects()), expected);
}

TEST(KingdomVisualGroupTest, DistanceRevealsThePartsNearestToTheGroupFirst) {
    KingdomWorld world;
    const Parts parts = world.MakeParts(
        "P", {{10, 0, 3}, {13, 4, 0}, {9, 0, 0}, {10, -1, 0}, {0, 0, 0}, {10, 0, -3}});
    // The group stands at (10, 0, 0), so the distances from P0 to P5 are 3, 5, 1, 1, 10 and 3. The
    // ties P2 with P3 and P0 with P5 keep their list order. Measured from the world's origin, P4
    // would come first instead of last.
    KingdomVisualGroup* group = world.MakeGroup(ShowType::Distance, parts, {10, 0, 0});
    group->Prepare(1);
    EXPECT_THAT(Names(group->SortedObjects()), ElementsAre("P2", "P3", "P0", "P5", "P1", "P4"));

    // Positions count as they were when the order was built.
    parts[4]->GetTransform().SetPosition({10, 0, 0});
    // P4 now stands on the group's own position and would come first if the order were built
    // again, but it stays last until another Prepare.
    EXPECT_THAT(Names(group->SortedObjects()), ElementsAre("P2", "P3", "P0", "P5", "P1", "P4"));
}

TEST(KingdomVisualGroupTest, RandomOrderIsAPermutationFixedByTheSeed) {
    KingdomWorld world;
    const Parts parts = world.MakeStack("P", 10);
    KingdomVisualGroup* group = world.MakeGroup(ShowType::Random, parts);
    // The twin shares the same parts, so equal orders show that the result depends on the seed and
    // the list, not on the group object.
    KingdomVisualGroup* twin = world.MakeGroup(ShowType::Random, parts);

    group->Prepare(1234);
    const std::vector<std::string> order = Names(group->SortedObjects());
    EXPECT_THAT(order, ::testing::UnorderedElementsAreArray(Names(parts)));
    EXPECT_NE(order, Names(parts)) << "shuffled, not the designer's order";
    twin->Prepare(1234);
    EXPECT_EQ(Names(twin->SortedObjects()), order);
    // Prepare has to start from the designer's list each time. Shuffling the already shuffled
    // order would give a different result here.
    group->Prepare(1234);
    EXPECT_EQ(Names(group->SortedObjects()), order) << "prepared again, the same order";
    twin->Prepare(4321);
    EXPECT_NE(Names(twin->SortedObjects()), order);

    // The seed is the Random group's alone.
    KingdomVisualGroup* stack = world.MakeGroup(ShowType::Height, parts);
    stack->Prepare(1234);
    std::vector<std::string> lowestFirst = Names(parts);
    // MakeStack puts the highest part first, so lowest first is exactly the reverse of the list,
    // whatever the seed.
    std::reverse(lowestFirst.begin(), lowestFirst.end());
    EXPECT_EQ(Names(stack->SortedObjects()), lowestFirst);
}

// --- Showing -----------------------------------------------------------------------------

TEST(KingdomVisualGroupTest, ShowRevealsTheFirstKPlusOnePartsOfTheOrder) {
    // The whole part of percent times count gives k. With k at 0 nothing shows, otherwise k + 1
    // parts do, up to the count. Of ten parts, 0.09 gives k 0 and shows none, 0.1 gives k 1 and
    // shows two, and 0.9 gives k 9 and shows all ten. A percent outside 0 to 1 counts as the
    // nearer end, and NaN as 0.
    struct Case {
        float percent;
        int shown;
    };
    // One group, so every case also undoes the one before it.
    const Case ten[] = {{0.0f, 0},  {0.05f, 0},  {0.1f, 2}, {0.15f, 2},    {0.5f, 6},
                        {0.09f, 0}, {0.9f, 10},  {1, 10},   {0.2f, 3},     {1.5f, 10},
                        {-1, 0},    {0.99f, 10}, {NAN, 0},  {INFINITY, 10}};
    // With a single part k stays 0 for every percent below 1, so the part appears at the very end.
    const Case one[] = {{0.5f, 0}, {0.99f, 0}, {1, 1}, {0, 0}};

    KingdomWorld world;
    // Highest first as designed, so the order shown is visibly the sorted one.
    KingdomVisualGroup* tall = world.MakeGroup(ShowType::Height, world.MakeStack("P", 10));
    KingdomVisualGroup* single = world.MakeGroup(ShowType::Height, world.MakeStack("S", 1));
    // Show picks from the sorted order, so both groups are prepared first. The seed does not
    // matter for Height.
    tall->Prepare(0);
    single->Prepare(0);
    auto check = [](KingdomVisualGroup* group, const Case& c) {
        SCOPED_TRACE(c.percent);
        group->Show(c.percent);
        const Parts& order = group->SortedObjects();
        const Parts first(order.begin(), order.begin() + c.shown);
        // Comparing names in order catches a part too many, a part too few and a wrong part in the
        // middle alike.
        EXPECT_EQ(Shown(order), Names(first));
    };
    for (const Case& c : ten)
        check(tall, c);
    for (const Case& c : one)
        check(single, c);
}

// --- Building percent and updates ---------------------------------------------------------

TEST(KingdomVisualTest, ScoreToPercentIsTheShareOfAThousandWithinZeroToOne) {
    // The ends of int check that the limits hold far outside the range. 999 is the last score
    // short of a whole kingdom and 1000 the first that completes it.
    const std::pair<int, float> cases[] = {
        {INT_MIN, 0},  {-1, 0},   {0, 0},    {1, 0.001f},  {150, 0.15f},
        {999, 0.999f}, {1000, 1}, {1001, 1}, {INT_MAX, 1},
    };
    for (const auto& [score, percent] : cases)
        EXPECT_FLOAT_EQ(KingdomVisual::ScoreToPercent(score), percent) << score;
}

TEST(KingdomVisualTest, TheSavedScoreDecidesThePercentAndThePartsShownFromTheStart) {
    struct Case {
        int score;
        float percent;
        int shownOfTen;
        int shownOfThree;
    };
    // Score 400 is 0.4: of ten parts k is 4 and five show, of three k is 1, from 1.2, and two
    // show. Score 150 gives k 1 for ten parts but 0, from 0.45, for three, so the small group is
    // still empty.
    const Case cases[] = {
        {-20, 0, 0, 0},    {0, 0, 0, 0},     {150, 0.15f, 2, 0},
        {400, 0.4f, 5, 2}, {1000, 1, 10, 3}, {5000, 1, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        KingdomWorld world;
        GameSave::SetScore(c.score);
        GameSave::SetBuildingPercent(0.77f); // stale: refreshed on the first frame
        KingdomVisualGroup* ten = world.MakeGroup(ShowType::Height, world.MakeStack("T", 10));
        KingdomVisualGroup* three = world.MakeGroup(ShowType::Random, world.MakeStack("R", 3));
        // Subscribed before the kingdom is made, so it would also hear an announcement that came
        // too early.
        PercentRecorder recorder;
        world.MakeVisual({ten, three});
        EXPECT_TRUE(recorder.heard.empty()) << "nothing until first active";

        world.Step();
        // The list must match whole, so the first frame announces once, and with the score's
        // percent rather than the stale one.
        EXPECT_THAT(recorder.heard, ElementsAre(c.percent));
        EXPECT_FLOAT_EQ(GameSave::BuildingPercent(), c.percent);
        EXPECT_EQ(Shown(ten->SortedObjects()).size(), static_cast<std::size_t>(c.shownOfTen));
        EXPECT_EQ(Shown(three->SortedObjects()).size(), static_cast<std::size_t>(c.shownOfThree));
    }
}

TEST(KingdomVisualTest, EachScoreAddedGrowsTheKingdomAndEveryUpdateIsAnnounced) {
    KingdomWorld world;
    KingdomVisualGroup* group = world.MakeGroup(ShowType::Distance, world.MakeStack("P", 10));
    const std::size_t handlers = EventsManager::OnScoreAdded.HandlerCount();
    KingdomVisual* visual = world.MakeVisual({group});
    world.Step();
    EXPECT_EQ(EventsManager::OnScoreAdded.HandlerCount(), handlers + 1);

    PercentRecorder recorder;
    // The update runs inside this call through the score event, so no step is needed before the
    // checks.
    GameSave::AddScore(150);
    EXPECT_THAT(recorder.heard, ElementsAre(0.15f));
    EXPECT_EQ(Shown(group->SortedObjects()).size(), 2u);

    visual->UpdateVisual();
    // If the amount were used, 12345 would fill the kingdom; the percent stays at 0.15 because the
    // saved score is still 150.
    visual->OnScoreAdded(12345); // the amount is not looked at: the saved total is
    EXPECT_THAT(recorder.heard, ElementsAre(0.15f, 0.15f, 0.15f)) << "announced even unchanged";

    // A crowns conversion adds one crown at a time.
    for (int crown = 1; crown <= 5; ++crown)
        GameSave::AddScore(crown * 50);
    // 50 + 100 + 150 + 200 + 250 on top of 150 makes 900, so 0.9. That gives k 9 and already shows
    // all ten parts.
    EXPECT_FLOAT_EQ(GameSave::BuildingPercent(), 0.9f);
    EXPECT_EQ(Shown(group->SortedObjects()).size(), 10u);

    world.scene().DestroyImmediate(&visual->Owner());
    EXPECT_EQ(EventsManager::OnScoreAdded.HandlerCount(), handlers);
    recorder.heard.clear();
    // The recorder is still subscribed, so its silence shows that nobody turns the score into a
    // percent once the visual is gone.
    GameSave::AddScore(10);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(KingdomVisualTest, GroupsGoneFromTheSceneAreSkippedButKeepTheirSeeds) {
    KingdomWorld world;
    KingdomVisualGroup* first = world.MakeGroup(ShowType::Random, world.MakeStack("A", 4));
    KingdomVisualGroup* gone = world.MakeGroup(ShowType::Random, world.MakeStack("B", 4));
    KingdomVisualGroup* last = world.MakeGroup(ShowType::Random, world.MakeStack("C", 4));
    // Destroyed before the kingdom is made, so the list handed to MakeVisual holds an entry whose
    // object no longer exists.
    world.scene().DestroyImmediate(&gone->Owner());
    // A full score, so that each part of the last group has to show if the update gets past the
    // missing one.
    GameSave::SetScore(1000);

    const std::vector<int> fresh = DrawnSeeds(31, 3);
    world.MakeVisual({first, gone, last});
    world.Step();
    EXPECT_EQ(StoredSeeds(), fresh) << "seeds go by list index";
    // The last group must use seed 2 and not seed 1. If the missing group gave up its place, the
    // groups after it would be shuffled with other seeds.
    EXPECT_THAT(Names(last->SortedObjects()),
                ElementsAreArray(Names(ListExtentions::Shuffle(last->_objects, fresh[2]))));
    EXPECT_EQ(Shown(last->SortedObjects()).size(), 4u);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

} // namespace
} // namespace game::testing
