/*
 * Drives the game's dialogs in a simulated world: each test makes a screen, steps time, presses
 * buttons, and then looks at the screen stack, the callbacks and the scene. Closing has two
 * stages, and the checks follow them: a screen leaves the stack at once, but its close callback
 * and its destruction wait for the slide out. So Top() is read straight after a press, while
 * `calls`, filled by the callbacks from Record(), is read after FinishSlides(). The Create
 * functions build from templates the fixture registers, and the closing tests cover missing
 * references, missing templates and what the templates contain.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/scene/ScreenTemplates.h"
#include "game/screens/ConfirmPopup.h"
#include "game/screens/LoseScreen.h"
#include "game/screens/MessageBox.h"
#include "game/screens/MessageScreen.h"
#include "game/screens/WinScreen.h"
#include "game/util/Helper.h"
#include "tests/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Handle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        // Fixes the coordinates used below: the point {540, 1880} is the middle of the width and
        // 40 short of the full height.
        engine::Screen::SetSize(1080, 1920);
        world.runtime().GetInput().SetSource(&script);
        // The Create functions find nothing without this, as
        // AMissingTemplateMakesNothingAndSaysWhichOne shows by clearing the resources again.
        scene::RegisterScreenTemplates();
    }
    ~DialogsTest() override { engine::Resources::Clear(); }

    // Every slide started so far has ended, with a frame to spare for the destructions.
    void FinishSlides() {
        // Longer than either slide: a closing screen is still alive 0.4 s after Close() and has
        // ended by 0.5 s.
        world.StepSeconds(0.5);
        world.Step(2);
    }
    // A real tap through the interface dispatch, at the centre of `object`'s rectangle.
    void Tap(const engine::SceneObject& object) {
        // Reads the rectangle at the moment of the call, so a button that is sliding is hit where
        // it is now. The object must have a UiRect.
        TapAt(object.GetComponent<engine::UiRect>()->ScreenRect().Center());
    }
    void TapAt(engine::Vec2 point) {
        // Press and release are both given before the one Step, so the click has taken effect when
        // this returns and callers can check its result directly.
        script.Press(point);
        script.Release(point);
        world.Step();
    }
    // The name is captured by value, so the callback may run long after the argument is gone. Each
    // run adds one entry, which lets ElementsAre catch a callback that runs twice as well as one
    // that never does.
    WhateverType Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    // Asks the scene and not the stack: a screen that is closed but still sliding out counts here,
    // so zero means its object is really gone.
    template <class T> std::size_t CountOf() {
        return world.scene().FindComponents<T>(true).size();
    }
    static screen_base* Top() { return screen_base::GetTopScreen(); }

    engine::testing::GameWorld world;
    engine::ScriptedInput script;
    std::vector<std::string> calls;
};

TEST_F(DialogsTest, TheLoseScreenClosesItselfAndCallsBackTwoAndAHalfSecondsAfterItAppears) {
    LoseScreen::Create(Record("lose"));
    world.Step();
    // The screen is taken from the stack after one Step, when its first activation has run. The
    // cast also proves that the top screen is of the right type.
    auto* lose = dynamic_cast<LoseScreen*>(Top());
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->b_vip);
    EXPECT_TRUE(lose->b_appeared);
    EXPECT_EQ(lose->_animator->CurrentState(), "LoseAnim");
    // The handle turns false when the screen is destroyed, so it can still be asked at the end,
    // when the raw pointer has gone stale.
    Handle<LoseScreen> handle = lose;

    // The checks close in on two limits: at 1.95 s the screen is still on top and at 2.05 s it has
    // left the stack; at 2.40 s it is alive with no callback yet, and after 2.50 s and two frames
    // it is gone. That is 2 s on show plus a slide of about 0.5 s.
    world.StepSeconds(1.95);
    EXPECT_EQ(Top(), lose);
    world.StepSeconds(0.1);
    EXPECT_EQ(Top(), nullptr); // leaving: out of the stack, sliding out
    world.StepSeconds(0.35);
    EXPECT_TRUE(handle);
    EXPECT_THAT(calls, IsEmpty());
    world.StepSeconds(0.1);
    world.Step(2);
    EXPECT_FALSE(handle);
    EXPECT_THAT(calls, ElementsAre("lose"));
    EXPECT_EQ(CountOf<LoseScreen>(), 0u);
}

TEST_F(DialogsTest, OneMessageScreenAtATimeWhateverItsLook) {
    using Maker = MessageScreen* (*)(std::string, WhateverType);
    // Each name serves three times: as the end of the shown text, as the trace label and as the
    // entry its callback records.
    const struct {
        const char* name;
        Maker make;
    } looks[] = {{"plain", &MessageScreen::Create},
                 {"win", &MessageScreen::CreateWin},
                 {"lose", &MessageScreen::CreateLose}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        calls.clear();
        MessageScreen* shown = look.make(std::string("Hello ") + look.name, Record(look.name));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->_text->GetText(), std::string("Hello ") + look.name);
        world.Step();
        // Every look is tried against the open one, its own included, so the limit is shared by
        // all three makers. A refused call returns null and loses its callback: "dropped" must not
        // turn up in `calls` below.
        for (const auto& other : looks)
            EXPECT_EQ(other.make("again", Record("dropped")), nullptr);
        EXPECT_EQ(CountOf<MessageScreen>(), 1u);
        EXPECT_EQ(shown->_text->GetText(), std::string("Hello ") + look.name);

        // The slide in has to end first, because a click before that does not close the screen.
        FinishSlides();
        shown->_closeButton->Click();
        FinishSlides();
        EXPECT_THAT(calls, ElementsAre(look.name));
        EXPECT_EQ(CountOf<MessageScreen>(), 0u);
    }
}

TEST_F(DialogsTest, AMessageScreenIgnoresItsButtonWhileItSlidesIn) {
    MessageScreen* message = MessageScreen::CreateWin("Well played", Record("message"));
    world.Step();
    EXPECT_TRUE(message->b_vip);
    world.StepSeconds(0.2);
    // Click() returns true because the button itself takes the press. The refusal is the screen's,
    // and shows in the message still being on top.
    EXPECT_TRUE(message->_closeButton->Click());
    EXPECT_EQ(Top(), message);

    FinishSlides();
    Tap(message->_closeButton->Owner());
    EXPECT_EQ(Top(), nullptr);
    FinishSlides();
    EXPECT_THAT(calls, ElementsAre("message"));
}

TEST_F(DialogsTest, TheWinScreenBlocksTheGameBeneathAndItsButtonClosesIt) {
    // The game's own interface, a button under the whole screen.
    int gameClicks = 0;
    engine::SceneObject* game = world.scene().CreateObject("GameCanvas");
    game->AddComponent<engine::Canvas>();
    engine::SceneObject* under = world.scene().CreateObject("Under", &game->GetTransform());
    // Fills the whole game canvas, so a tap that gets past the win screen is counted wherever it
    // lands.
    under->AddComponent<engine::UiRect>()->Stretch();
    under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++gameClicks; });

    WinScreen::Create(120, Record("win"));
    world.Step();
    auto* win = dynamic_cast<WinScreen*>(Top());
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->b_appeared);
    EXPECT_TRUE(win->b_vip);
    EXPECT_TRUE(screen_base::IfScreenOpened<WinScreen>());
    // The query matches base types too: an open WinScreen answers for screen_base, but not for the
    // unrelated ConfirmPopup.
    EXPECT_TRUE(screen_base::IfScreenOpened<screen_base>());
    EXPECT_FALSE(screen_base::IfScreenOpened<ConfirmPopup>());

    // The same point is tapped again at the end and then reaches the game's button, which proves
    // that the zero here comes from the win screen and not from a tap that missed.
    TapAt({540, 1880}); // on the dimmed backdrop, above the panel
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(Top(), win);

    // No FinishSlides() is needed before this tap: the win screen has already appeared after its
    // first Step, unlike a message screen, which slides in.
    Tap(win->_closeButton->Owner());
    EXPECT_EQ(Top(), nullptr);
    FinishSlides();
    EXPECT_THAT(calls, ElementsAre("win"));
    EXPECT_EQ(gameClicks, 0);
    TapAt({540, 1880});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(DialogsTest, AResultScreenIsVipOnlyForTheScreensAfterIt) {
    std::vector<bool> answers;
    auto answer = [&](bool a) { answers.push_back(a); };
    ConfirmPopup* first = ConfirmPopup::Create("Leave?", answer);
    world.Step();

    // The win screen's vip flag comes after its push: it closes the ordinary popup below.
    WinScreen::Create(0, Record("win"));
    world.Step();
    auto* win = dynamic_cast<WinScreen*>(Top());
    ASSERT_NE(win, nullptr);
    // An id of -1 means the popup is no longer in the stack. Its object is still sliding out, so
    // the pointer can be used here but not after FinishSlides().
    EXPECT_EQ(screen_base::GetScreenId(first), -1);
    FinishSlides();
    EXPECT_EQ(CountOf<ConfirmPopup>(), 0u);
    // Being closed by another screen is not an answer: the callback hears neither yes nor no.
    EXPECT_THAT(answers, IsEmpty());

    // A popup over it hides it; answering brings it back.
    ConfirmPopup* second = ConfirmPopup::Create("Really?", answer);
    world.Step();
    FinishSlides();
    EXPECT_FALSE(win->Owner().ActiveSelf());
    EXPECT_EQ(screen_base::GetScreenId(win), 0);
    EXPECT_EQ(screen_base::GetScreenId(second), 1);

    // The popup leaves the stack inside this call, so the win screen is active again at once. Its
    // pause flag and body position settle only when its slide back has ended.
    second->_yesButton->Click();
    EXPECT_TRUE(win->Owner().ActiveSelf());
    FinishSlides();
    EXPECT_FALSE(win->b_pause);
    EXPECT_EQ(win->m_body->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_THAT(answers, ElementsAre(true));
    // The win screen was hidden and shown again, never closed, so its own callback has not run.
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(DialogsTest, TheConfirmPopupAnswersOnEveryPressAndSlidesOut) {
    const struct {
        const char* name;
        bool yes;
    } cases[] = {{"yes", true}, {"no", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> answers;
        // The popup reports in two ways: the answer callback gets a bool on each press, at once,
        // while the one given to SetCallback runs once, after the slide out. For the "no" row two
        // taps give {false, false} in `answers` but a single "no" in `calls`.
        ConfirmPopup* popup =
            ConfirmPopup::Create("Quit the level?", [&](bool a) { answers.push_back(a); });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->_text->GetText(), "Quit the level?");
        popup->SetCallback(Record(c.name));
        world.Step();
        Handle<ConfirmPopup> handle = popup;
        engine::SceneObject& button = (c.yes ? popup->_yesButton : popup->_noButton)->Owner();

        Tap(button);
        EXPECT_THAT(answers, ElementsAre(c.yes));
        EXPECT_EQ(Top(), nullptr);
        Tap(button); // while it slides out: the answer comes again, the close does not
        EXPECT_THAT(answers, ElementsAre(c.yes, c.yes));
        FinishSlides();
        EXPECT_FALSE(handle);
        EXPECT_THAT(calls, ElementsAre(c.name));
        // `answers` is new for each row, but `calls` belongs to the fixture and would carry "yes"
        // into the second row.
        calls.clear();
    }
}

TEST_F(DialogsTest, TheMessageBoxCollectsLinesUntilItCloses) {
    MessageBox* box = MessageBox::Create("a");
    ASSERT_NE(box, nullptr);
    world.Step();
    // While a box is open, Create() adds a line to it and returns that same box. Each line is put
    // in with a newline before it, the first one too: "a" gives "\na", then "b" gives "\na\nb".
    EXPECT_EQ(MessageBox::Create("b"), box);
    EXPECT_EQ(box->_text->GetText(), "\na\nb");
    EXPECT_EQ(box->m_full_message, "\na\nb");
    EXPECT_EQ(CountOf<MessageBox>(), 1u);

    // A box on its way out takes no more lines: they start a new one.
    box->SetCallback(Record("box"));
    Tap(box->_closeButton->Owner());
    MessageBox* next = MessageBox::Create("c");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, box);
    EXPECT_EQ(next->_text->GetText(), "\nc");
    world.Step();
    FinishSlides();
    EXPECT_THAT(calls, ElementsAre("box"));
    // The one box left is `next`: the old one has finished its slide and been destroyed, and the
    // new one was not closed along with it.
    EXPECT_EQ(CountOf<MessageBox>(), 1u);
    EXPECT_EQ(Top(), next);
}

// The button flies up into place while the message screen slides in, and drops back to its
// hidden place while the screen slides out.
TEST_F(DialogsTest, TheMessageScreensButtonFliesInAndOutWithTheScreen) {
    MessageScreen* message = MessageScreen::Create("Hello", Record("message"));
    ASSERT_NE(message, nullptr);
    Handle<MessageScreen> handle = message;
    engine::Transform& button = message->_closeButton->GetTransform();
    // Both positions are read before the first Step, because the first activation moves the button
    // away from its resting place.
    const engine::Vec3 rest = button.LocalPosition();
    const engine::Vec3 hidden = Helper::getChildObject(message->Owner(), "CloseButtonHidden", true)
                                    ->GetTransform()
                                    .LocalPosition();
    // The checks below mean something only if the hidden place is lower than the resting one.
    ASSERT_LT(hidden.y, rest.y);

    world.Step();
    // After one frame the button must still be in the lower half of its path: with a rest at 100
    // and a hidden place at -300, anywhere below -100.
    EXPECT_LT(button.LocalPosition().y, (rest.y + hidden.y) / 2) << "starts from below";
    FinishSlides();
    EXPECT_EQ(button.LocalPosition(), rest);

    message->Close();
    world.StepSeconds(0.4); // the button's drop is shorter than the screen's slide
    // `button` refers into the screen's own object, so the screen must be known to be alive before
    // the position is read.
    ASSERT_TRUE(handle);
    EXPECT_EQ(button.LocalPosition(), hidden);
    FinishSlides();
    EXPECT_THAT(calls, ElementsAre("message"));
}

// A screen whose designer references are missing says which ones: otherwise it would just sit
// there, with nothing to close or answer it.
TEST_F(DialogsTest, AScreenWithoutItsDesignerReferencesSaysWhichAreMissing) {
    // The fields stand in the order in which the warnings are expected, since the two lists are
    // compared by index.
    const struct {
        const char* screen;
        std::function<screen_base*()> make;
        std::vector<std::string> fields;
    } cases[] = {
        {"WinScreen", [this] { return world.Make<WinScreen>("Bare"); }, {"_closeButton"}},
        {"LoseScreen", [this] { return world.Make<LoseScreen>("Bare"); }, {"_animator"}},
        {"MessageScreen",
         [this] { return world.Make<MessageScreen>("Bare"); },
         {"_text", "_closeButton"}},
        {"ConfirmPopup",
         [this] { return world.Make<ConfirmPopup>("Bare"); },
         {"_text", "_yesButton", "_noButton"}},
        {"MessageBox",
         [this] { return world.Make<MessageBox>("Bare"); },
         {"_text", "_closeButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        world.log().Clear();
        Handle<screen_base> screen = c.make();
        world.Step();
        const std::vector<std::string> warnings = world.log().Of(engine::LogType::Warning);
        // Stops the test on a mismatch, because the loop below uses the warning's index in
        // `fields` as well.
        ASSERT_EQ(warnings.size(), c.fields.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(std::string(c.screen) + " on \"Bare\" has no " +
                                       c.fields[i] + "; "),
                      std::string::npos)
                << warnings[i];
        }
        // A bare screen may have no button to close it, so it is destroyed directly and the next
        // row starts without it.
        world.scene().Destroy(&screen->Owner());
        world.Step();
    }
}

TEST_F(DialogsTest, AMissingTemplateMakesNothingAndSaysWhichOne) {
    engine::Resources::Clear();
    const struct {
        const char* name;
        // The win and lose rows ignore what Create() gives back and count components in the scene;
        // the others test the returned pointer. A bool lets one loop judge both kinds.
        std::function<bool()> make; // whether something was made
    } cases[] = {
        {"WinScreen",
         [this] {
             WinScreen::Create(1, Record("cb"));
             return CountOf<WinScreen>() > 0;
         }},
        {"LoseScreen",
         [this] {
             LoseScreen::Create(Record("cb"));
             return CountOf<LoseScreen>() > 0;
         }},
        {"MessageScreen", [this] { return MessageScreen::Create("x", Record("cb")) != nullptr; }},
        {"MessageScreenWin",
         [this] { return MessageScreen::CreateWin("x", Record("cb")) != nullptr; }},
        {"MessageScreenLose",
         [this] { return MessageScreen::CreateLose("x", Record("cb")) != nullptr; }},
        {"ConfirmPopup", [] { return ConfirmPopup::Create("x", [](bool) {}) != nullptr; }},
        {"MessageBox", [] { return MessageBox::Create("x") != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().Clear();
        EXPECT_FALSE(c.make());
        EXPECT_THAT(world.log().Messages(),
                    ElementsAre(std::string("can't find object in resources:") + c.name));
    }
    // A few frames give anything delayed the time to show up: no screen may appear and no callback
    // may run for a screen that was never made.
    world.Step(3);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(DialogsTest, EveryTemplateIsAScreenWithItsOwnCanvasBackdropAndBody) {
    const struct {
        const char* name;
        const char* title;
        std::vector<std::string> buttons; // caption texts, in order
    } cases[] = {
        {"WinScreen", "Level complete!", {"Continue"}},
        {"LoseScreen", "You lost", {}},
        {"MessageScreen", "Message", {"OK"}},
        {"MessageScreenWin", "Well done!", {"OK"}},
        {"MessageScreenLose", "Oh no!", {"OK"}},
        {"ConfirmPopup", "Are you sure?", {"Yes", "No"}},
        {"MessageBox", "Messages", {"Close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built straight from the template and not through Create(), so the title and captions are
        // the template's own texts.
        engine::SceneObject* root = Helper::CreateFromResources(c.name);
        ASSERT_NE(root, nullptr);
        auto* canvas = root->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_GT(canvas->sortOrder, 0);
        auto* screen = root->GetComponent<screen_base>();
        ASSERT_NE(screen, nullptr);
        // No Step has run yet, so the body has to be set as soon as the template is built.
        ASSERT_TRUE(screen->m_body);
        EXPECT_EQ(screen->m_body->Name(), "Body");
        EXPECT_NE(screen->m_body->GetComponent<engine::Image>(), nullptr);

        engine::SceneObject* dim = Helper::getChildObject(*root, "Dim", false);
        ASSERT_NE(dim, nullptr);
        // This is what lets the backdrop catch taps meant for the game below, as the win screen
        // test relies on.
        EXPECT_TRUE(dim->GetComponent<engine::Image>()->raycastTarget);
        engine::SceneObject* title = Helper::getChildObject(*root, "Title", false);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->GetText(), c.title);

        std::vector<std::string> captions;
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>())
            captions.push_back(button->Owner().GetComponentInChildren<engine::Text>()->GetText());
        EXPECT_EQ(captions, c.buttons);

        world.scene().Destroy(root);
        world.Step();
    }
    // Every animated node and every designer field was found.
    EXPECT_THAT(world.log().Of(
                    {engine::LogType::Warning, engine::LogType::Error, engine::LogType::Exception}),
                IsEmpty());
}

} // namespace
} // namespace game
