#include "game/scene/MenuInterfaceBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/capture/ScoresIncome.h"
#include "game/core/BackToMenuButton.h"
#include "game/core/ButtonRestart.h"
#include "game/core/ButtonSoftRestart.h"
#include "game/core/LevelName.h"
#include "game/core/StartGameButton.h"
#include "game/meta/KingdomButton.h"
#include "game/meta/KingdomGui.h"
#include "game/meta/MenuGui.h"
#include "game/meta/ProgressBar.h"
#include "game/presentation/ReservedArea.h"
#include "game/scene/InterfaceBuild.h"
#include "game/scene/SceneBuild.h"
#include "game/scene/ScorePopupTemplate.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MusicButtons.h"
#include "game/ui/MusicSliderInit.h"
#include "game/ui/ShowWithLevel.h"
#include "game/ui/SoundSliderInit.h"

namespace game::scene {

namespace {

const ButtonLook kButtonLook{{0.16f, 0.45f, 0.86f, 0.92f}, 56};
const ButtonLook kSmallButtonLook{{0.2f, 0.24f, 0.32f, 0.9f}, 40};
constexpr engine::Vec2 kTop{0.5f, 1.0f};
constexpr engine::Vec2 kBottom{0.5f, 0.0f};

// The first level's hint, under the level while it is played.
constexpr const char* kHintLevel = "Tutorial1";
constexpr const char* kHint = "Drag from your pin to another pin:\nthe hero runs over and takes it";

engine::SceneObject* Group(engine::Transform& frame, const char* name) {
    engine::SceneObject* group = frame.Owner().GetScene().CreateObject(name, &frame);
    group->AddComponent<engine::UiRect>()->Stretch();
    return group;
}

engine::Button* TextButton(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                           engine::Vec2 offset, engine::Vec2 size, const char* caption,
                           const ButtonLook& look = kButtonLook) {
    engine::SceneObject* object = Element(parent, name, anchor, kCentre, offset, size);
    return AddCaptionedButton(*object, look, caption).button;
}

// A labelled slider: a track image with the slider on it.
engine::Slider* LabelledSlider(engine::Transform& parent, const char* name, const char* label,
                               engine::Vec2 offset) {
    engine::SceneObject* row = Element(parent, name, kBottom, kCentre, offset, {760, 90});
    engine::SceneObject* caption =
        Element(row->GetTransform(), "Label", {0, 0.5f}, {0, 0.5f}, {0, 0}, {220, 90});
    AddText(*caption, label, 40);
    engine::SceneObject* track =
        Element(row->GetTransform(), "Track", {1, 0.5f}, {1, 0.5f}, {0, 0}, {520, 40});
    auto* image = track->AddComponent<engine::Image>();
    image->color = {0.9f, 0.9f, 0.95f, 0.6f};
    image->cornerRadius = 20;
    return track->AddComponent<engine::Slider>();
}

void BuildSoundControls(engine::Transform& group) {
    engine::SceneObject* controls = Group(group, "SoundControls");
    engine::Transform& frame = controls->GetTransform();
    engine::Button* on = TextButton(frame, "MusicOn", kBottom, {-330, 300}, {260, 100}, "Sound on",
                                    kSmallButtonLook);
    engine::Button* off = TextButton(frame, "MusicOff", kBottom, {-330, 300}, {260, 100},
                                     "Sound off", kSmallButtonLook);
    Build<MusicButtons>(controls->GetScene(), "MusicButtons", &frame, [&](MusicButtons& buttons) {
        buttons._buttonOn = &on->Owner();
        buttons._buttonOff = &off->Owner();
    });
    // The whole scene again, saved values kept.
    TextButton(frame, "ReloadButton", kBottom, {330, 300}, {260, 100}, "Reload", kSmallButtonLook)
        ->Owner()
        .AddComponent<ButtonRestart>();

    engine::Slider* music = LabelledSlider(frame, "MusicVolume", "Music", {0, 90});
    music->onValueChanged.AddListener([](float v) { SoundManager::SetMusicVolume(v); });
    music->Owner().AddComponent<MusicSliderInit>();
    engine::Slider* sound = LabelledSlider(frame, "SoundVolume", "Sounds", {0, 190});
    sound->onValueChanged.AddListener([](float v) { SoundManager::SetSoundVolume(v); });
    sound->Owner().AddComponent<SoundSliderInit>();
}

// The kingdom's progress: a bar that fills with the building percent and turns into a done
// mark when the kingdom is complete, the percent over it, and the way back to the menu.
void BuildKingdomInterface(engine::Transform& group) {
    engine::Scene& scene = group.Owner().GetScene();
    engine::SceneObject* bar = Element(group, "ProgressBar", kTop, kCentre, {0, -300}, {800, 70});
    bar->AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.18f, 0.7f};
    engine::SceneObject* fill = scene.CreateObject("Fill", &bar->GetTransform());
    fill->AddComponent<engine::UiRect>()->Stretch(6);
    auto* image = fill->AddComponent<engine::Image>();
    image->color = {1.0f, 0.8f, 0.2f, 1.0f};
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    engine::SceneObject* done = scene.CreateObject("Done", &bar->GetTransform());
    done->AddComponent<engine::UiRect>()->Stretch(6);
    done->AddComponent<engine::Image>()->color = {0.3f, 0.85f, 0.4f, 1.0f};
    engine::Text* percent = FillingText(*bar, "Percent", "0%", 44);
    ProgressBar* progress =
        Build<ProgressBar>(scene, "ProgressBarView", &group, [&](ProgressBar& view) {
            view._progressImage = image;
            view._okImage = done;
            view._text = percent;
        });
    Build<KingdomGui>(scene, "KingdomGuiView", &group,
                      [&](KingdomGui& gui) { gui._progressBar = progress; });
    AddText(*Element(group, "KingdomTitle", kTop, kCentre, {0, -200}, {800, 90}), "Your kingdom",
            60);

    engine::Button* back =
        // Up by the bar, clear of the hero on the kingdom's pin at the bottom of the view.
        TextButton(group, "BackToMenuButton", {0, 1}, {160, -430}, {260, 110}, "Back",
                   kSmallButtonLook);
    Build<BackToMenuButton>(scene, "BackToMenu", &group,
                            [&](BackToMenuButton& b) { b._button = back; });
}

} // namespace

void BuildMenuInterface(engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* canvas = scene.CreateObject("Canvas", parent);
    canvas->AddComponent<engine::Canvas>();
    engine::Transform& frame = canvas->GetTransform();

    engine::SceneObject* gameName = Group(frame, "GameName");
    AddText(*Element(gameName->GetTransform(), "Title", kTop, kCentre, {0, -320}, {1000, 160}),
            "Pin Bridge", 120);

    engine::SceneObject* levelName = Group(frame, "LevelNameGroup");
    engine::Text* caption = AddText(
        *Element(levelName->GetTransform(), "LevelCaption", kTop, kCentre, {0, -140}, {800, 90}),
        "", 64);
    caption->Owner().AddComponent<ReservedArea>();
    Build<LevelName>(scene, "LevelName", &levelName->GetTransform(),
                     [&](LevelName& name) { name._text = caption; });

    engine::SceneObject* start = Group(frame, "StartGroup");
    engine::Button* play =
        TextButton(start->GetTransform(), "StartButton", kBottom, {0, 620}, {560, 150}, "Play");
    Build<StartGameButton>(scene, "StartGameButton", &start->GetTransform(),
                           [&](StartGameButton& b) { b._button = play; });
    BuildSoundControls(start->GetTransform());

    engine::SceneObject* kingdomButton = Group(frame, "KingdomButtonGroup");
    engine::Button* toKingdom = TextButton(kingdomButton->GetTransform(), "KingdomButton", kBottom,
                                           {0, 450}, {460, 130}, "Kingdom");
    Build<KingdomButton>(scene, "KingdomButtonControl", &kingdomButton->GetTransform(),
                         [&](KingdomButton& b) { b._button = toKingdom; });

    engine::SceneObject* kingdomGui = Group(frame, "KingdomGui");
    BuildKingdomInterface(kingdomGui->GetTransform());

    engine::Button* restart =
        TextButton(frame, "RestartButton", {1.0f, 1.0f}, {-110, -140}, {150, 150}, "R");
    restart->Owner().AddComponent<ButtonSoftRestart>();
    restart->Owner().AddComponent<ReservedArea>();
    // Shown only while a level is played; hidden until the first level starts.
    restart->Owner().SetActive(false);

    engine::SceneObject* hint =
        Element(frame, "TutorialHint", {0.5f, 0.0f}, kCentre, {0, 360}, {1000, 180});
    AddText(*hint, kHint, 46);
    hint->AddComponent<ReservedArea>();
    Build<ShowWithLevel>(scene, "TutorialHintBinding", &frame, [&](ShowWithLevel& show) {
        show._levelName = kHintLevel;
        show._objects = {hint};
    });

    Build<MenuGui>(scene, "MenuGui", &frame, [&](MenuGui& gui) {
        gui._startButton = start;
        gui._restartButton = &restart->Owner();
        gui._kingdomGui = kingdomGui;
        gui._levelName = levelName;
        gui._gameName = gameName;
        gui._kingdomButton = kingdomButton;
    });

    // Score pop-ups rise in the upper middle of the screen, under the caption.
    Build<ScoresIncome>(scene, "ScoresIncome", &frame, [](ScoresIncome& effect) {
        auto* area = effect.Owner().AddComponent<engine::UiRect>();
        area->SetAnchors({0.5f, 0.7f}, {0.5f, 0.7f});
        area->size = {600, 300};
        effect._prefab = ScorePopupTemplate();
        effect._animTime = 0.35f;
        effect._animScale = 0.08f;
    });
}

} // namespace game::scene
