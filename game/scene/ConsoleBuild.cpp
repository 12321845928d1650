/*
 * Builds the console's object tree in code and hands the console the texts and the panel it works
 * with. The root carries the canvas and the open button, while everything else hangs under a panel
 * that starts switched off. The wish for a console is a flag read only when BuildConsole runs, and
 * a console already in the scene ends the build early, so calling it for each scene is harmless.
 */
#include "game/scene/ConsoleBuild.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/debug/AdvancedConsole.h"
#include "game/debug/AdvancedConsoleButton.h"
#include "game/debug/BreakGameButton.h"
#include "game/scene/InterfaceBuild.h"
#include "game/scene/SceneBuild.h"

#include <functional>
#include <utility>

namespace game::scene {

namespace {

// Above every other interface, so the console is never covered.
constexpr int kConsoleSortOrder = 100;
constexpr float kFigureFontSize = 30;
constexpr float kLogFontSize = 24;
constexpr float kButtonFontSize = 30;

const engine::Color kPanelColor{0.04f, 0.04f, 0.06f, 0.94f};
// Shared by the open button and the panel's buttons, so a change here restyles them all.
const ButtonLook kButtonLook{{0.22f, 0.24f, 0.30f, 0.95f}, kButtonFontSize};

// Anchors are fractions of the parent with y counted from the bottom, so offsets down from the top
// edge are negative.
const engine::Vec2 kTopLeft{0, 1};
const engine::Vec2 kBottomCentre{0.5f, 0};

// A left-aligned line whose top-left corner sits `offset` from the parent's.
engine::Text* Label(const char* name, engine::Transform& parent, engine::Vec2 offset,
                    engine::Vec2 size) {
    engine::Text* text =
        AddText(*Element(parent, name, kTopLeft, kTopLeft, offset, size), "", kFigureFontSize);
    text->alignment = engine::Text::Alignment::Left;
    return text;
}

// A button of the panel's bottom rows: its bottom centre `height` above the bottom of the
// parent, at `across` of its width.
CaptionedButton PanelButton(const char* name, engine::Transform& parent, float across, float height,
                            const char* caption, std::function<void()> onClick = {}) {
    const CaptionedButton made = AddCaptionedButton(
        *Element(parent, name, {across, 0}, kBottomCentre, {0, height}, {330, 100}), kButtonLook,
        caption);
    // Calling an empty std::function throws, so a button without an action gets no listener at
    // all.
    if (onClick)
        made.button->onClick.AddListener(std::move(onClick));
    return made;
}

void BuildPanel(engine::Scene& scene, AdvancedConsole& console) {
    engine::SceneObject* panel = scene.CreateObject("Terminal", &console.GetTransform());
    panel->AddComponent<engine::UiRect>()->Stretch();
    // Blocks the pointer, so nothing of the game is touched through the open console.
    panel->AddComponent<engine::Image>()->color = kPanelColor;
    engine::Transform& frame = panel->GetTransform();
    console.terminalUI = panel;

    const engine::Vec2 figureSize{640, 40};
    // Both arrays run in the same order and the loop counts to 5: a new figure needs an entry in
    // each and a higher count.
    engine::Handle<engine::Text>* figures[] = {&console.fpsText, &console.resText, &console.cpuText,
                                               &console.gpuText, &console.ramText};
    const char* figureNames[] = {"FpsText", "ResText", "CpuText", "GpuText", "RamText"};
    // Lines are 40 high and 44 apart, which leaves a gap of 4; the fifth starts at -30 - 176 =
    // -206.
    for (int i = 0; i < 5; ++i)
        *figures[i] =
            Label(figureNames[i], frame, {30, -30 - 44 * static_cast<float>(i)}, figureSize);

    engine::SceneObject* log = scene.CreateObject("LogText", &frame);
    auto* logRect = log->AddComponent<engine::UiRect>();
    // The log takes the band from 18% to 86% of the panel's height, leaving the top to the figures
    // and the bottom to the buttons.
    logRect->SetAnchors({0, 0.18f}, {1, 0.86f});
    logRect->size = {-60, 0};
    auto* logText = log->AddComponent<engine::Text>();
    logText->fontSize = kLogFontSize;
    logText->alignment = engine::Text::Alignment::Left;
    console.terminalText2 = logText;

    // The listeners hold a handle and not the reference passed in, so a click after the console is
    // gone does nothing.
    const engine::Handle<AdvancedConsole> target = &console;
    // Two rows of three: the switches above, the actions below.
    constexpr float kLeft = 1.0f / 6, kMiddle = 0.5f, kRight = 5.0f / 6;
    // Buttons are 100 high, so the lower row spans 70 to 170 and the upper 200 to 300, 30 apart.
    // The columns are the middles of equal thirds: on a panel 1080 wide they lie at 180, 540 and
    // 900, and buttons 330 wide don't touch.
    constexpr float kUpperRow = 200, kLowerRow = 70;
    // Wraps a console method as a click listener, so each button below only names its operation.
    auto act = [target](void (AdvancedConsole::*operation)()) {
        return [target, operation] {
            if (AdvancedConsole* c = target.Get())
                (c->*operation)();
        };
    };
    // The three switches also give their captions to the console; the action buttons below keep
    // none.
    console.spamText = PanelButton("SpamButton", frame, kLeft, kUpperRow, "Spam",
                                   act(&AdvancedConsole::ChangeSpam))
                           .caption;
    console.restrictLogsText = PanelButton("RestrictLogsButton", frame, kMiddle, kUpperRow,
                                           "Restrict Logs", act(&AdvancedConsole::RestrictLogs))
                                   .caption;
    console.logtoFileText = PanelButton("LogToFileButton", frame, kRight, kUpperRow, "Log to File",
                                        act(&AdvancedConsole::LogToFile))
                                .caption;
    PanelButton("ClearButton", frame, kLeft, kLowerRow, "Clear", act(&AdvancedConsole::Clear));
    // Has no listener here: its behaviour comes with the component added to the button's object.
    PanelButton("BreakButton", frame, kMiddle, kLowerRow, "Break")
        .button->Owner()
        .AddComponent<BreakGameButton>();
    PanelButton("CloseButton", frame, kRight, kLowerRow, "Close",
                act(&AdvancedConsole::SetInVisible));

    // Only the panel is switched off; the root stays active, and with it the open button.
    panel->SetActive(false);
}

bool& Wanted() {
    static bool wanted = false;
    return wanted;
}

} // namespace

// Has to be set before the scenes are built: switching it off later doesn't remove a console that
// already exists.
void SetConsoleWanted(bool wanted) {
    Wanted() = wanted;
}

bool ConsoleWanted() {
    return Wanted();
}

void BuildConsole(engine::Scene& scene) {
    if (!ConsoleWanted() || scene.FindComponent<AdvancedConsole>(true))
        return;
    Build<AdvancedConsole>(scene, "AdvancedConsole", nullptr, [&](AdvancedConsole& console) {
        engine::SceneObject& root = console.Owner();
        // Goes together with the search above: without it, a console kept through a reload would
        // get a second one beside it.
        root.SetSurvivesReload(true);
        auto* canvas = root.AddComponent<engine::Canvas>();
        canvas->sortOrder = kConsoleSortOrder;
        canvas->scaleMode = engine::Canvas::ScaleMode::FitOriented;

        console.errorColor = "red";
        console.assertColor = "magenta";
        console.exceptionColor = "red";
        console.logColor = "white";
        console.warningColor = "yellow";
        console.maxLogs = 200;
        console.restrictLogs = true;

        // Placed under the root and not the panel, so it can be pressed while the panel is off.
        engine::SceneObject* open = Element(root.GetTransform(), "ConsoleOpenButton", kTopLeft,
                                            kTopLeft, {16, -16}, {160, 70});
        AddCaptionedButton(*open, kButtonLook, "Console");
        open->AddComponent<AdvancedConsoleButton>()->_console = &console;

        BuildPanel(scene, console);
    });
}

} // namespace game::scene
