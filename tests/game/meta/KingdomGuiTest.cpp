/*
 * Tests for the kingdom's progress bar, the interface that feeds it and the button that leads to
 * the kingdom. Values reach the bar by a direct call, by the percent event, or from the saved
 * score of a whole kingdom, and the tests read the result from the bar's widgets. The events are
 * static and shared, so handler counts are compared with one taken before the object under test
 * exists. Most tests step the world once after making a component, because that is when it
 * subscribes and first reads what is saved.
 */
#include "game/meta/KingdomGui.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/meta/KingdomButton.h"
#include "game/meta/ProgressBar.h"
#include "tests/game/core/FlowWorld.h"
#include "tests/game/meta/KingdomWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game::testing {
namespace {

// A bar with its fill image, done mark and text, each on an object of its own.
struct Bar {
    // The widgets are made before the bar because the setup callback hands their pointers over.
    explicit Bar(engine::testing::GameWorld& world) {
        image = world.scene().CreateObject("Fill")->AddComponent<engine::Image>();
        done = world.scene().CreateObject("Done");
        text = world.scene().CreateObject("Percent")->AddComponent<engine::Text>();
        bar = world.Make<ProgressBar>("Bar", [&](ProgressBar& b) {
            b._progressImage = image;
            b._okImage = done;
            b._text = text;
        });
    }
    // Each of the two checks looks at both objects, so a bar that shows the mark and the fill
    // together, or neither, is neither full nor filling.
    bool Full() const { return done->ActiveSelf() && !image->Owner().ActiveSelf(); }
    bool Filling() const { return !done->ActiveSelf() && image->Owner().ActiveSelf(); }

    engine::Image* image;
    engine::SceneObject* done;
    engine::Text* text;
    ProgressBar* bar;
};

TEST(ProgressBarTest, SetClampsToAWholeBarAndShowsWholePercents) {
    // Percents are cut, not rounded: 0.999 must read 99%, where rounding would give 100%. 0.29
    // must still read 29%, although the nearest float lies just below 0.29 and cutting the exact
    // product would give 28.
    struct Case {
        float percent;
        bool full;
        float fill; // when not full
        const char* text;
    };
    // One bar, so each case also switches back from the one before.
    const Case cases[] = {
        {1.5f, true, 0, "100%"}, {-0.2f, false, 0, "0%"},        {0.5f, false, 0.5f, "50%"},
        {1, true, 0, "100%"},    {0.999f, false, 0.999f, "99%"}, {0.29f, false, 0.29f, "29%"},
        {NAN, false, 0, "0%"},
    };
    engine::testing::GameWorld world;
    Bar b(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        b.bar->Set(c.percent);
        EXPECT_EQ(b.text->GetText(), c.text);
        if (c.full) {
            EXPECT_TRUE(b.Full());
        } else {
            EXPECT_TRUE(b.Filling());
            EXPECT_FLOAT_EQ(b.image->FillAmount(), c.fill);
        }
    }

    // A bar missing its widgets sets what it has.
    ProgressBar* bare = world.Make<ProgressBar>("Bare");
    // 0.3 and 1 lead to the two different looks, filling and full, so both are tried with no
    // widget set.
    bare->Set(0.3f);
    bare->Set(1);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

TEST(KingdomGuiTest, TheBarFollowsTheSavedPercentAndItsAnnouncements) {
    engine::testing::GameWorld world;
    // Saved before the interface exists, so the 42% below has to come from the save and not from
    // an announcement.
    GameSave::SetBuildingPercent(0.42f);
    Bar b(world);
    const std::size_t handlers = EventsManager::OnBuildingPercentChanged.HandlerCount();
    KingdomGui* gui =
        world.Make<KingdomGui>("KingdomGui", [&](KingdomGui& g) { g._progressBar = b.bar; });
    world.Step();
    EXPECT_EQ(b.text->GetText(), "42%");
    EXPECT_EQ(EventsManager::OnBuildingPercentChanged.HandlerCount(), handlers + 1);

    // This announces 0.7 without saving it, while the setter below is enough on its own to move
    // the bar.
    EventsManager::OnBuildingPercentChanged.Raise(0.7f);
    EXPECT_EQ(b.text->GetText(), "70%");
    GameSave::SetBuildingPercent(1);
    EXPECT_TRUE(b.Full());
    EXPECT_EQ(b.text->GetText(), "100%");

    world.scene().DestroyImmediate(&gui->Owner());
    EXPECT_EQ(EventsManager::OnBuildingPercentChanged.HandlerCount(), handlers);
    // The bar itself is still alive here, so an interface that stayed subscribed would bring the
    // text down to 10%.
    EventsManager::OnBuildingPercentChanged.Raise(0.1f);
    EXPECT_EQ(b.text->GetText(), "100%");
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(KingdomGuiTest, TheBarShowsTheKingdomsProgressAsCrownsAreConverted) {
    KingdomWorld world;
    GameSave::SetScore(300);
    GameSave::SetBuildingPercent(0.1f); // stale
    Bar b(world);
    // The interface may come first: the kingdom's first update reaches it all the same.
    world.Make<KingdomGui>("KingdomGui", [&](KingdomGui& g) { g._progressBar = b.bar; });
    world.MakeVisual({world.MakeGroup(ShowType::Height, world.MakeStack("P", 10))});
    world.Step();
    EXPECT_EQ(b.text->GetText(), "30%");

    // The score now stands at 300 + 250 = 550 of a thousand, so 55%; the next 450 make it exactly
    // whole.
    GameSave::AddScore(250);
    EXPECT_EQ(b.text->GetText(), "55%");
    GameSave::AddScore(450);
    EXPECT_EQ(b.text->GetText(), "100%");
    EXPECT_TRUE(b.Full());
}

TEST(KingdomGuiTest, WithoutABarItSaysSo) {
    engine::testing::GameWorld world;
    world.Make<KingdomGui>("KingdomGui");
    world.Step();
    // An announcement with no bar to update must not add a second warning, hence the check on the
    // total number of lines.
    EventsManager::OnBuildingPercentChanged.Raise(0.5f);
    EXPECT_EQ(world.log().CountWith(engine::LogType::Warning, {"KingdomGui", "no progress bar"}),
              1);
    EXPECT_EQ(world.log().Lines().size(), 1u);
}

TEST(KingdomButtonTest, AClickOnceActiveSendsTheHeroFromTheMenuPinToTheKingdom) {
    FlowWorld world;
    engine::Button* button = world.scene().CreateObject("Button")->AddComponent<engine::Button>();
    KingdomButton* control =
        world.Make<KingdomButton>("ToKingdom", [&](KingdomButton& k) { k._button = button; });
    EXPECT_EQ(button->onClick.ListenerCount(), 0u) << "bound when first active";
    world.Step();
    ASSERT_EQ(button->onClick.ListenerCount(), 1u);

    ASSERT_TRUE(button->Click());
    EXPECT_THAT(world.kingdom->kingdomLoads, ::testing::ElementsAre(world.menuPin));

    // Without a game controller a click does nothing.
    world.scene().DestroyImmediate(&world.controller->Owner());
    button->Click();
    EXPECT_EQ(world.kingdom->kingdomLoads.size(), 1u);

    // Just the control is destroyed, so the button is still there to have its listeners counted.
    world.scene().DestroyImmediate(control);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

TEST(KingdomButtonTest, WithoutAButtonItListensToNothingAndSaysSo) {
    FlowWorld world;
    world.Make<KingdomButton>("ToKingdom");
    world.Step();
    EXPECT_EQ(world.log().CountWith(engine::LogType::Warning,
                                    {"KingdomButton on \"ToKingdom\"", "no button"}),
              1);
    EXPECT_TRUE(world.kingdom->kingdomLoads.empty());
}

} // namespace
} // namespace game::testing
