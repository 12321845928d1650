/*
 * Registers the game's screens as named templates, with builders that share a few helpers. Frame
 * puts the canvas, the screen component, the dimming backdrop and the body on the root; Title,
 * Message and AddButton then fill the body, and the builder stores pointers to the parts the
 * component works with. A Look supplies the colours, so one builder can serve several moods.
 * RegisterScreenTemplates has to run before a screen is asked for by name.
 */
#include "game/scene/ScreenTemplates.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/scene/InterfaceBuild.h"
#include "game/screens/ConfirmPopup.h"
#include "game/screens/LoseScreen.h"
#include "game/screens/MessageBox.h"
#include "game/screens/MessageScreen.h"
#include "game/screens/WinScreen.h"
#include "game/ui/ShowHide.h"

#include <memory>
#include <string>

namespace game::scene {

namespace {

// Above the game's own interface, below the debug console.
constexpr int kScreenSortOrder = 10;

constexpr float kTitleFontSize = 72;
constexpr float kMessageFontSize = 48;
constexpr float kBoxFontSize = 40;
constexpr float kCaptionFontSize = 48;

const engine::Vec2 kBodySize{860, 760};
const engine::Vec2 kButtonSize{320, 120};
constexpr float kButtonRow = 60; // bottom of the buttons above the body's bottom edge
// How far below its rest place a flying button starts.
constexpr float kButtonFlight = 320;

const engine::Color kDim{0, 0, 0, 0.6f};

// The colours of one screen. MessageScreenBuilder keeps a reference to its Look, so those passed
// to it must live as long as the template, as the constants below do.
struct Look {
    engine::Color panel;
    engine::Color title;
    engine::Color text;
    engine::Color button;
    engine::Color caption;
};

const Look kPlain{{0.16f, 0.18f, 0.22f, 0.97f},
                  {1, 1, 1, 1},
                  {0.90f, 0.92f, 0.95f, 1},
                  {0.30f, 0.36f, 0.46f, 1},
                  {1, 1, 1, 1}};
const Look kWin{{0.10f, 0.36f, 0.18f, 0.97f},
                {1.0f, 0.84f, 0.25f, 1},
                {0.95f, 0.97f, 0.85f, 1},
                {0.85f, 0.66f, 0.15f, 1},
                {0.12f, 0.20f, 0.08f, 1}};
const Look kLose{{0.45f, 0.08f, 0.08f, 0.97f},
                 {1.0f, 0.62f, 0.55f, 1},
                 {1.0f, 0.90f, 0.88f, 1},
                 {0.75f, 0.18f, 0.15f, 1},
                 {1, 1, 1, 1}};

// The screen's own canvas, its component, a backdrop that dims the game and keeps the pointer
// off it, and the panel that slides.
template <class T>
T& Frame(engine::SceneObject& root, const Look& look, engine::SceneObject*& body) {
    root.AddComponent<engine::Canvas>()->sortOrder = kScreenSortOrder;
    T* screen = root.AddComponent<T>();

    engine::SceneObject* dim = root.GetScene().CreateObject("Dim", &root.GetTransform());
    dim->AddComponent<engine::UiRect>()->Stretch();
    auto* backdrop = dim->AddComponent<engine::Image>();
    backdrop->color = kDim;
    backdrop->raycastTarget = true;

    // The body is a sibling of the backdrop, not its child, so the dimming stays in place while
    // the panel slides.
    body = Element(root.GetTransform(), "Body", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBodySize);
    body->AddComponent<engine::Image>()->color = look.panel;
    // Any type used with Frame needs an m_body member. The body also goes out through the
    // reference parameter, for the builder to fill.
    screen->m_body = body;
    return *screen;
}

engine::Text* Title(engine::SceneObject& body, const std::string& text, const Look& look) {
    return AddText(
        *Element(body.GetTransform(), "Title", {0.5f, 1}, {0.5f, 1}, {0, -60}, {780, 120}), text,
        kTitleFontSize, look.title);
}

engine::Text* Message(engine::SceneObject& body, const Look& look, float fontSize,
                      engine::Text::Alignment alignment) {
    // The box is 400 tall and raised by 40, so it ends 160 below the body's centre, clear of the
    // buttons, whose tops lie 380 - 60 - 120 = 200 below it.
    engine::Text* text = AddText(
        *Element(body.GetTransform(), "Message", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {760, 400}),
        "", fontSize, look.text);
    text->alignment = alignment;
    return text;
}

// A captioned button at `across` of the body's width on the bottom row.
engine::Button* AddButton(engine::SceneObject& body, const char* name, float across,
                          const char* caption, const Look& look) {
    engine::SceneObject* object =
        Element(body.GetTransform(), name, {across, 0}, {0.5f, 0}, {0, kButtonRow}, kButtonSize);
    return AddCaptionedButton(*object, {look.button, kCaptionFontSize, look.caption}, caption)
        .button;
}

// Lets the button fly up into place when its screen slides in, and away when it leaves.
void FliesIn(engine::Button& button) {
    engine::SceneObject& object = button.Owner();
    engine::Transform* parent = object.GetTransform().Parent();
    // The marker shares the button's parent, so both local positions are measured in the same
    // space. The button must already be in its rest place, since the marker is set from it.
    engine::SceneObject* marker = object.GetScene().CreateObject(object.Name() + "Hidden", parent);
    // A button on the bottom row rests 60 above the body's edge; 320 lower, its top is 140 below
    // that edge, so it starts wholly outside the panel.
    marker->GetTransform().SetLocalPosition(object.GetTransform().LocalPosition() -
                                            engine::Vec3{0, kButtonFlight, 0});
    object.AddComponent<ShowHide>()->_hideTo = &marker->GetTransform();
}

// The body swells, shrinks back and settles while the title shakes from side to side.
std::shared_ptr<const engine::AnimationClip> LoseClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "LoseAnim";
    clip->length = 1;
    // The clip plays once, and its last keys are full size and the title's rest place, so the
    // screen is left in its normal layout.
    clip->loop = false;

    engine::AnimationTrack scale;
    scale.path = "Body";
    scale.property = engine::AnimatedProperty::LocalScale;
    // The swing around full size shrinks at each key: 0.4 under, 0.15 over, 0.08 under, 0.05 over,
    // 0.02 under, then none.
    scale.keys = {{0, {0.6f, 0.6f, 1}},      {0.2f, {1.15f, 1.15f, 1}}, {0.4f, {0.92f, 0.92f, 1}},
                  {0.6f, {1.05f, 1.05f, 1}}, {0.8f, {0.98f, 0.98f, 1}}, {1, {1, 1, 1}}};
    clip->tracks.push_back(scale);

    engine::AnimationTrack shake;
    // The path is made of the object names given in Frame and Title; renaming either one there
    // means changing it here.
    shake.path = "Body/Title";
    shake.property = engine::AnimatedProperty::LocalPosition;
    // Repeats the offset passed in Title. The keys set the whole position, so a different value
    // here would move the title up or down during the shake.
    const float y = -60; // the title's rest place
    shake.keys = {{0, {0, y, 0}},     {0.1f, {-30, y, 0}}, {0.2f, {30, y, 0}}, {0.3f, {-24, y, 0}},
                  {0.4f, {24, y, 0}}, {0.5f, {-16, y, 0}}, {0.6f, {16, y, 0}}, {0.7f, {-8, y, 0}},
                  {0.8f, {8, y, 0}},  {0.9f, {0, y, 0}},   {1, {0, y, 0}}};
    clip->tracks.push_back(shake);
    return clip;
}

void Register(const char* name, engine::Template::Builder build) {
    engine::Resources::RegisterTemplate(std::make_shared<engine::Template>(name, std::move(build)));
}

void BuildWinScreen(engine::SceneObject& root) {
    engine::SceneObject* body = nullptr;
    WinScreen& screen = Frame<WinScreen>(root, kWin, body);
    Title(*body, "Level complete!", kWin);
    Message(*body, kWin, kMessageFontSize, engine::Text::Alignment::Center)
        ->SetText("Every pin is yours.");
    // Uses the button as placed, without FliesIn, so it moves with the body.
    screen._closeButton = AddButton(*body, "CloseButton", 0.5f, "Continue", kWin);
}

void BuildLoseScreen(engine::SceneObject& root) {
    engine::SceneObject* body = nullptr;
    LoseScreen& screen = Frame<LoseScreen>(root, kLose, body);
    Title(*body, "You lost", kLose);
    Message(*body, kLose, kMessageFontSize, engine::Text::Alignment::Center)->SetText("Try again!");
    // The animator sits on the root because the clip's paths start there: "Body" is the root's
    // direct child.
    auto* animator = root.AddComponent<engine::Animator>();
    animator->AddState("LoseAnim", LoseClip());
    screen._animator = animator;
}

engine::Template::Builder MessageScreenBuilder(const Look& look, const char* title) {
    // The look is captured by reference and the title as a bare pointer, so both must outlive the
    // template; the callers pass constants and string literals.
    return [&look, title](engine::SceneObject& root) {
        engine::SceneObject* body = nullptr;
        MessageScreen& screen = Frame<MessageScreen>(root, look, body);
        Title(*body, title, look);
        // The text starts empty and the component gets the pointer, so that the message can be set
        // for each showing.
        screen._text = Message(*body, look, kMessageFontSize, engine::Text::Alignment::Center);
        engine::Button* close = AddButton(*body, "CloseButton", 0.5f, "OK", look);
        FliesIn(*close);
        screen._closeButton = close;
    };
}

void BuildConfirmPopup(engine::SceneObject& root) {
    engine::SceneObject* body = nullptr;
    ConfirmPopup& popup = Frame<ConfirmPopup>(root, kPlain, body);
    Title(*body, "Are you sure?", kPlain);
    popup._text = Message(*body, kPlain, kMessageFontSize, engine::Text::Alignment::Center);
    // At 0.27 and 0.73 of 860 the centres are near 232 and 628. With buttons 320 wide, that leaves
    // about 72 at either side and 76 between them.
    popup._yesButton = AddButton(*body, "YesButton", 0.27f, "Yes", kPlain);
    popup._noButton = AddButton(*body, "NoButton", 0.73f, "No", kPlain);
}

void BuildMessageBox(engine::SceneObject& root) {
    engine::SceneObject* body = nullptr;
    MessageBox& box = Frame<MessageBox>(root, kPlain, body);
    Title(*body, "Messages", kPlain);
    // Left-aligned and in the smaller font, as this box holds a list of lines, not one short
    // sentence.
    engine::Text* text = Message(*body, kPlain, kBoxFontSize, engine::Text::Alignment::Left);
    text->richText = false; // lines are shown as written
    box._text = text;
    box._closeButton = AddButton(*body, "CloseButton", 0.5f, "Close", kPlain);
}

} // namespace

void RegisterScreenTemplates() {
    Register("WinScreen", BuildWinScreen);
    Register("LoseScreen", BuildLoseScreen);
    // These three share the MessageScreen component and differ in look and title, so they are told
    // apart by template name and not by type.
    Register("MessageScreen", MessageScreenBuilder(kPlain, "Message"));
    Register("MessageScreenWin", MessageScreenBuilder(kWin, "Well done!"));
    Register("MessageScreenLose", MessageScreenBuilder(kLose, "Oh no!"));
    Register("ConfirmPopup", BuildConfirmPopup);
    Register("MessageBox", BuildMessageBox);
}

} // namespace game::scene
