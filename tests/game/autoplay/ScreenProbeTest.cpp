// The screen probe in the game scene: what it lists is where a finger plays the game.

#include "game/autoplay/ScreenProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceInput.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/Stage.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/screens/MessageBox.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using View = ScreenProbe::View;

// Entry pin 0 (7 points); a neutral the hero takes and an enemy it beats later.
constexpr const char* kLevel = R"({
  "Pins": [
    { "P": { "x": -3, "y": 0, "z": 1 }, "Type": 0, "Score": 7 },
    { "P": { "x": -1, "y": 0, "z": 4 }, "Type": 0, "Score": 2 },
    { "P": { "x": -4, "y": 0, "z": 6 }, "Type": 1, "Score": 3 }
  ],
  "FirstPinIndex": 0,
  "CameraShift": { "x": 0, "y": 7, "z": -3 }
})";

// Keeps the order of the view, so two lists are equal only if the buttons also come in the same
// order.
std::vector<std::string> Names(const View& view) {
    std::vector<std::string> names;
    for (const ScreenProbe::Button& button : view.buttons)
        names.push_back(button.name);
    return names;
}

bool Lists(const View& view, const std::string& name) {
    const std::vector<std::string> names = Names(view);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The pointer leads into the view passed in, so that view has to outlive its use. With equal names
// the first one counts; null means the button is not listed.
const ScreenProbe::Button* ButtonNamed(const View& view, const std::string& name) {
    for (const ScreenProbe::Button& button : view.buttons)
        if (button.name == name)
            return &button;
    return nullptr;
}

// Runs the real game scene with a level of three pins and acts only through what the probe lists:
// Look gives the points, and the pointer presses there.
class ScreenProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The level has to be there before the scene starts; the second that follows lets the menu
        // come to rest.
        world.AddLevel("Tutorial1", kLevel);
        world.Start();
        world.StepSeconds(1);
    }

    View Look() { return ScreenProbe::Look(world.scene()); }

    // Presses and releases over the listed button, a frame apart, as a finger would.
    void Tap(const std::string& name) {
        // Held in a local because the button found below points into it.
        const View view = Look();
        const ScreenProbe::Button* button = ButtonNamed(view, name);
        ASSERT_NE(button, nullptr) << name << " is not listed";
        const engine::Vec2 at = button->centre;
        world.pointer.Press(at);
        // The press needs a frame of its own before the release, so that the interface sees the
        // two one after the other.
        world.Step();
        world.pointer.Release(at);
        world.Step();
    }

    // Both states have to match: the controller is already in Stage while the level still loads,
    // and no pins may be listed then.
    bool Playing() const {
        return GameController::Instance->State() == GameState::Stage &&
               Stage::Instance->State() == StageState::Game;
    }

    // Starts the level from the menu's play button; no pins are listed while it loads.
    void StartLevel() {
        // A failed check inside a helper leaves only the helper, so the tests wrap this call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        Tap("StartButton");
        ASSERT_EQ(GameController::Instance->State(), GameState::Stage);
        int loadingFrames = 0;
        ASSERT_TRUE(world.StepUntil([&] {
            if (Playing())
                return true;
            ++loadingFrames;
            EXPECT_TRUE(Look().pins.empty()) << "frame " << loadingFrames << " of the load";
            return false;
        }));
        // Without this, a level that was ready at once would pass although the check for empty
        // pins had never run.
        EXPECT_GT(loadingFrames, 10); // the hero's walk into the level was watched
    }

    engine::testing::GameSceneWorld world;
};

TEST_F(ScreenProbeTest, TheMenuListsWhatATapWouldPressAndPlayStartsTheLevel) {
    const View menu = Look();
    EXPECT_EQ(menu.width, 1080.0f);
    EXPECT_EQ(menu.height, 1920.0f);
    EXPECT_TRUE(menu.pins.empty());
    EXPECT_TRUE(Lists(menu, "StartButton"));
    EXPECT_TRUE(Lists(menu, "KingdomButton"));
    EXPECT_FALSE(Lists(menu, "ReloadButton")) << "the full restart is the R key's";
    // One of the two sound switches at one place, and nothing that is switched off.
    EXPECT_NE(Lists(menu, "MusicOn"), Lists(menu, "MusicOff"));
    EXPECT_FALSE(Lists(menu, "RestartButton"));

    // Every listed point presses its very button; let go elsewhere, nothing is clicked.
    engine::InterfaceInput& interface = world.runtime().GetInterface();
    // The middle of the screen, at 540, 960. The next line makes sure that no button lies there,
    // or letting go could end on one.
    const engine::Vec2 off{menu.width * 0.5f, menu.height * 0.5f};
    ASSERT_EQ(interface.Raycast(world.scene(), off), nullptr);
    for (const ScreenProbe::Button& button : menu.buttons) {
        SCOPED_TRACE(button.name);
        EXPECT_GT(button.size.x, 0.0f);
        EXPECT_GT(button.size.y, 0.0f);
        world.pointer.Press(button.centre);
        world.Step();
        const engine::Button* pressed = interface.PressedButton();
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->Owner().Name(), button.name);
        // The pointer leaves the button before it is released. Released on it, the button would be
        // clicked, and the menu could change while its list is still being walked.
        world.pointer.Move(off);
        world.Step();
        world.pointer.Release(off);
        world.Step();
    }
    EXPECT_EQ(GameController::Instance->State(), GameState::Menu);
    // After all the presses the menu still lists the same buttons, so none of them acted.
    EXPECT_EQ(Names(Look()), Names(menu));

    Tap("StartButton");
    EXPECT_EQ(GameController::Instance->State(), GameState::Stage);
}

TEST_F(ScreenProbeTest, InALevelADragFromTheHerosPointToAPinsPointConnectsThem) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    world.StepSeconds(1); // the camera settles on the level, as a player waits to look
    const View level = Look();
    ASSERT_EQ(level.pins.size(), 3u);
    const auto heroes = std::count_if(level.pins.begin(), level.pins.end(),
                                      [](const ScreenProbe::Pin& pin) { return pin.hero; });
    // Exactly one hero pin, which also makes the hero pointer below sure to be set before it is
    // used.
    ASSERT_EQ(heroes, 1);
    const ScreenProbe::Pin* hero = nullptr;
    const ScreenProbe::Pin* target = nullptr;
    for (const ScreenProbe::Pin& pin : level.pins) {
        // Every pin of the level is on screen, the hero's pin is taken and only it.
        EXPECT_GE(pin.at.x, 0.0f);
        EXPECT_LE(pin.at.x, level.width);
        EXPECT_GE(pin.at.y, 0.0f);
        EXPECT_LE(pin.at.y, level.height);
        // At the start the hero's own pin is the only taken one; both flags separate only after
        // the first capture.
        EXPECT_EQ(pin.taken, pin.hero);
        if (pin.hero)
            hero = &pin;
        else if (!target)
            target = &pin;
    }
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(Lists(level, "RestartButton"));
    EXPECT_FALSE(Lists(level, "StartButton"));

    // Notes what the game reports during the drag. The screen points are taken inside the event,
    // since the view and the hero may have moved by the time the test looks at them.
    struct Recorder {
        PinPoint* from = nullptr;
        PinPoint* to = nullptr;
        std::optional<engine::Vec2> fromAt, toAt; // where they were when they connected
        int captured = 0;
        void Connected(PinPoint* a, PinPoint* b, engine::RopeChain*) {
            from = a;
            to = b;
            fromAt = PinScreenPoint(*a);
            toAt = PinScreenPoint(*b);
        }
        void Captured(PinPoint*, bool) { ++captured; }
    } seen;
    // The events keep a pointer to a local, so both subscriptions have to end before it goes. That
    // is why no ASSERT stands between here and the Unsubscribe calls: it would leave the test
    // early.
    EventsManager::OnPointsConnected.Subscribe(&seen, &Recorder::Connected);
    EventsManager::OnPointCaptured.Subscribe(&seen, &Recorder::Captured);
    world.pointer.Press(hero->at);
    world.Step();
    // A stop halfway makes the drag a movement over several frames instead of a jump from pin to
    // pin.
    world.pointer.Move((hero->at + target->at) * 0.5f);
    world.Step();
    world.pointer.Move(target->at);
    world.Step();
    world.pointer.Release(target->at);
    // The result is only stored here and checked after the events are let go.
    const bool captured = world.StepUntil([&] { return seen.captured > 0; });
    EventsManager::OnPointsConnected.Unsubscribe(&seen, &Recorder::Connected);
    EventsManager::OnPointCaptured.Unsubscribe(&seen, &Recorder::Captured);

    ASSERT_NE(seen.to, nullptr) << "the drag connected nothing";
    // The bridge joins the pins at the very points listed.
    const std::optional<engine::Vec2> from = seen.fromAt, to = seen.toAt;
    ASSERT_TRUE(from && to);
    EXPECT_NEAR(from->x, hero->at.x, 1e-3f);
    EXPECT_NEAR(from->y, hero->at.y, 1e-3f);
    EXPECT_NEAR(to->x, target->at.x, 1e-3f);
    EXPECT_NEAR(to->y, target->at.y, 1e-3f);
    ASSERT_TRUE(captured);

    // The hero stands on the pin it took; the drag starts there now.
    const PinList& pins = *world.scene().FindComponent<LevelLoader>()->CreatedPins;
    // The capture is reported before this wait, so the hero may still be on its way; the new list
    // is read only once it stands on the pin.
    ASSERT_TRUE(world.StepUntil([&] { return HeroPinOf(pins) == seen.to; }));
    ASSERT_TRUE(Playing());
    const View after = Look();
    ASSERT_EQ(after.pins.size(), 3u);
    // An empty point, for a pin that has none on the screen, matches nothing.
    const auto near = [](engine::Vec2 a, std::optional<engine::Vec2> b) {
        return b && std::abs(a.x - b->x) < 1e-3f && std::abs(a.y - b->y) < 1e-3f;
    };
    int left = 0, taken = 0;
    for (const ScreenProbe::Pin& pin : after.pins) {
        // The points are asked for anew instead of reusing those of the drag, because the view can
        // have moved with the hero.
        const bool wasLeft = near(pin.at, PinScreenPoint(*seen.from));
        const bool wasTaken = near(pin.at, PinScreenPoint(*seen.to));
        left += wasLeft;
        taken += wasTaken;
        EXPECT_EQ(pin.hero, wasTaken);
        // The pin the hero left stays taken, and the third pin must be neither hero nor taken. The
        // two sums below rule out that the points matched no pin or several.
        EXPECT_EQ(pin.taken, wasLeft || wasTaken);
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(taken, 1);
}

TEST_F(ScreenProbeTest, ADialogOverTheMenuKeepsTheButtonsBelowItOffTheList) {
    ASSERT_NE(MessageBox::Create("Saved"), nullptr);
    world.StepSeconds(1.5); // the box and its button slide in
    const View covered = Look();
    EXPECT_TRUE(Lists(covered, "CloseButton"));
    EXPECT_FALSE(Lists(covered, "StartButton"));
    EXPECT_FALSE(Lists(covered, "ReloadButton"));

    // Tapping through the listed point shows that the button on top can really be reached, not
    // just that its name is there.
    Tap("CloseButton");
    world.StepSeconds(1.5);
    const View open = Look();
    EXPECT_FALSE(Lists(open, "CloseButton"));
    EXPECT_TRUE(Lists(open, "StartButton"));
}

TEST_F(ScreenProbeTest, AFullRestartMidLevelListsNoPinsUntilTheNextLevelIsPlayed) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_FALSE(Look().pins.empty());
    world.runtime().ReloadScene();
    // Asked on every frame of the rebuild and after it.
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        const View view = Look();
        // The scene comes back at the menu, as the start button below shows, so an empty list is
        // right both during the rebuild and after it.
        EXPECT_TRUE(view.pins.empty()) << "frame " << frame;
        EXPECT_TRUE(nlohmann::json::accept(ScreenProbe::ToJson(view)));
    }
    EXPECT_TRUE(Lists(Look(), "StartButton"));
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    EXPECT_EQ(Look().pins.size(), 3u);
}

// A world without the game's controller, stage and level: the probe still has to answer, with the
// screen size and two empty lists.
TEST(ScreenProbe, ASceneWithoutTheGameListsNothing) {
    engine::testing::GameWorld world;
    world.Step();
    const View view = ScreenProbe::Look(world.scene());
    EXPECT_TRUE(view.pins.empty());
    EXPECT_TRUE(view.buttons.empty());
    EXPECT_EQ(view.width, 1080.0f);
    EXPECT_EQ(view.height, 1920.0f);
}

TEST(ScreenProbe, PageUnitsPutTheOriginAtTheTopLeft) {
    struct Case {
        engine::Vec2 screen;
        float cssWidth, cssHeight;
        engine::Vec2 css;
    };
    const Case cases[] = {
        {{0, 1920}, 540, 960, {0, 0}},       // top-left corner
        {{1080, 0}, 540, 960, {540, 960}},   // bottom-right corner
        {{270, 480}, 540, 960, {135, 720}},  // halved, flipped
        {{540, 960}, 1080, 960, {540, 480}}, // a wider element stretches x only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << ", " << c.screen.y);
        View view;
        view.width = 1080;
        view.height = 1920;
        view.pins = {{c.screen, true, false}};
        view.buttons = {{"B", c.screen, {100, 60}}};
        // The sides scale separately and y is flipped: for the point 270, 480 on a 540 by 960
        // page, x is 270 * 540 / 1080 = 135 and y is (1920 - 480) * 960 / 1920 = 720.
        const View css = ScreenProbe::ToCss(view, c.cssWidth, c.cssHeight);
        EXPECT_EQ(css.width, c.cssWidth);
        EXPECT_EQ(css.height, c.cssHeight);
        EXPECT_FLOAT_EQ(css.pins[0].at.x, c.css.x);
        EXPECT_FLOAT_EQ(css.pins[0].at.y, c.css.y);
        EXPECT_FLOAT_EQ(css.buttons[0].centre.x, c.css.x);
        EXPECT_FLOAT_EQ(css.buttons[0].centre.y, c.css.y);
        // Sizes are scaled but not flipped: 100 by 60 becomes 50 by 30 on a 540 by 960 page.
        EXPECT_FLOAT_EQ(css.buttons[0].size.x, 100 * c.cssWidth / 1080);
        EXPECT_FLOAT_EQ(css.buttons[0].size.y, 60 * c.cssHeight / 1920);
    }
}

TEST(ScreenProbe, TheTextCarriesEveryFieldAndAnyName) {
    View view;
    view.width = 540;
    view.height = 960;
    // Numbers are written with at most two decimals: 12.3456 becomes 12.35, and 270.004 below
    // becomes 270.
    view.pins = {{{12.3456f, 7.891f}, true, true}, {{500, 20}, false, false}};
    // One name needs escaping for its quotes and backslash. The other holds a byte that is never
    // valid in UTF-8, which has to come out as the replacement character, three bytes long.
    view.buttons = {{"Start \"now\"\\", {270.004f, 100}, {280, 75}}, {"Bad\xff", {1, 2}, {3, 4}}};
    const nlohmann::json json = nlohmann::json::parse(ScreenProbe::ToJson(view));
    EXPECT_EQ(json["width"], 540);
    EXPECT_EQ(json["height"], 960);
    ASSERT_EQ(json["pins"].size(), 2u);
    EXPECT_EQ(json["pins"][0],
              nlohmann::json::parse(R"({"x":12.35,"y":7.89,"hero":true,"taken":true})"));
    EXPECT_EQ(json["pins"][1],
              nlohmann::json::parse(R"({"x":500,"y":20,"hero":false,"taken":false})"));
    ASSERT_EQ(json["buttons"].size(), 2u);
    EXPECT_EQ(
        json["buttons"][0],
        nlohmann::json::parse(R"({"name":"Start \"now\"\\","x":270,"y":100,"w":280,"h":75})"));
    // A name that is not UTF-8 still makes valid text.
    EXPECT_EQ(json["buttons"][1]["name"], "Bad\xef\xbf\xbd");

    // Empty lists have to be written as empty arrays, not as null or left out, so that a reader
    // can loop over them without a check.
    const nlohmann::json empty = nlohmann::json::parse(ScreenProbe::ToJson(View{}));
    EXPECT_TRUE(empty["pins"].is_array() && empty["pins"].empty());
    EXPECT_TRUE(empty["buttons"].is_array() && empty["buttons"].empty());
}

} // namespace
} // namespace game
