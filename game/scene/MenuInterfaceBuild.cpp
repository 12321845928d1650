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
#include "game/ui/SliderFollowsVolume.h"
#include "game/ui/SoundSliderInit.h"

namespace game::scene {

namespace {

const ButtonLook kButtonLook{{0.13f, 0.40f, 0.80f, 0.94f}, 56};
const ButtonLook kSmallButtonLook{{0.2f, 0.24f, 0.32f, 0.92f}, 44};
constexpr engine::Vec2 kTop{0.5f, 1.0f};
constexpr engine::Vec2 kBottom{0.5f, 0.0f};
constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};
constexpr engine::Vec2 kTopRight{1.0f, 1.0f};
constexpr engine::Vec2 kBottomLeft{0.0f, 0.0f};
constexpr engine::Vec2 kBottomRight{1.0f, 0.0f};

// The level's restart control: a clockwise open circle arrow.
constexpr const char* kRestartSymbol = "↻";

// Upright, the controls stack under the hero; sideways, Play and the kingdom stand on the right,
// the sound controls on the left, and the hero keeps the middle.
const engine::Vec2 kPlaySize{560, 150};
const Spot kPlayUpright{kBottom, {0, 640}}, kPlaySideways{kBottomRight, {-390, 330}};
const engine::Vec2 kKingdomSize{460, kMinTouchSide};
const Spot kKingdomUpright{kBottom, {0, 470}}, kKingdomSideways{kBottomRight, {-390, 150}};
const engine::Vec2 kSoundSwitchSize{260, kMinTouchSide};
const Spot kSoundUpright{kBottom, {-390, 160}}, kSoundSideways{kBottomLeft, {170, 390}};
const engine::Vec2 kSliderRowSize{720, kMinTouchSide};
const Spot kSoundsRowUpright{kBottom, {130, 240}}, kSoundsRowSideways{kBottomLeft, {400, 240}};
const Spot kMusicRowUpright{kBottom, {130, 90}}, kMusicRowSideways{kBottomLeft, {400, 90}};

// Stretched over the whole frame, so anchors inside a group mean the same points as anchors on the
// frame itself.
engine::SceneObject* Group(engine::Transform& frame, const char* name) {
    engine::SceneObject* group = frame.Owner().GetScene().CreateObject(name, &frame);
    group->AddComponent<engine::UiRect>()->Stretch();
    return group;
}

engine::Button* TextButton(engine::Transform& parent, const char* name, engine::Vec2 size,
                           Spot upright, Spot sideways, const char* caption,
                           const ButtonLook& look = kButtonLook) {
    engine::SceneObject* object = TurningElement(parent, name, kCentre, size, upright, sideways);
    return AddCaptionedButton(*object, look, caption).button;
}

// Interface text over the world, which may be any colour behind it: outlined.
engine::Text* OverWorld(engine::Text* text) {
    text->outline = true;
    return text;
}

// A labelled slider: a track image with the slider on it, and around the thin track a clear
// area a finger's height tall that takes the touch for it.
engine::Slider* LabelledSlider(engine::Transform& parent, const char* name, const char* label,
                               Spot upright, Spot sideways) {
    engine::SceneObject* row =
        TurningElement(parent, name, kCentre, kSliderRowSize, upright, sideways);
    engine::SceneObject* caption =
        Element(row->GetTransform(), "Label", {0, 0.5f}, {0, 0.5f}, {0, 0}, {190, 90});
    OverWorld(AddText(*caption, label, 44));
    engine::SceneObject* track =
        Element(row->GetTransform(), "Track", {1, 0.5f}, {1, 0.5f}, {0, 0}, {510, 40});
    auto* image = track->AddComponent<engine::Image>();
    image->color = {0.9f, 0.9f, 0.95f, 0.6f};
    image->cornerRadius = 20;
    engine::SceneObject* touch =
        track->GetScene().CreateObject("TouchArea", &track->GetTransform());
    auto* area = touch->AddComponent<engine::UiRect>();
    area->SetAnchors({0, 0.5f}, {1, 0.5f});
    area->size = {40, kMinTouchSide}; // the knob overhangs the track's ends
    touch->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    return track->AddComponent<engine::Slider>();
}

void BuildSoundControls(engine::Transform& group) {
    engine::SceneObject* controls = Group(group, "SoundControls");
    engine::Transform& frame = controls->GetTransform();
    engine::Button* on = TextButton(frame, "MusicOn", kSoundSwitchSize, kSoundUpright,
                                    kSoundSideways, "Sound on", kSmallButtonLook);
    engine::Button* off = TextButton(frame, "MusicOff", kSoundSwitchSize, kSoundUpright,
                                     kSoundSideways, "Sound off", kSmallButtonLook);
    Build<MusicButtons>(controls->GetScene(), "MusicButtons", &frame, [&](MusicButtons& buttons) {
        buttons._buttonOn = &on->Owner();
        buttons._buttonOff = &off->Owner();
    });

    engine::Slider* music =
        LabelledSlider(frame, "MusicVolume", "Music", kMusicRowUpright, kMusicRowSideways);
    music->onValueChanged.AddListener([](float v) { SoundManager::SetMusicVolume(v); });
    music->Owner().AddComponent<MusicSliderInit>();
    // The switch sets both volumes: the sliders show what it set.
    music->Owner().AddComponent<SliderFollowsVolume>()->_volume =
        SliderFollowsVolume::Volume::Music;
    engine::Slider* sound =
        LabelledSlider(frame, "SoundVolume", "Sounds", kSoundsRowUpright, kSoundsRowSideways);
    sound->onValueChanged.AddListener([](float v) { SoundManager::SetSoundVolume(v); });
    sound->Owner().AddComponent<SoundSliderInit>();
    sound->Owner().AddComponent<SliderFollowsVolume>()->_volume =
        SliderFollowsVolume::Volume::Sound;
}

// The kingdom's progress: a bar that fills with the building percent and turns into a done
// mark when the kingdom is complete, the percent over it, and the way back to the menu.
void BuildKingdomInterface(engine::Transform& group) {
    engine::Scene& scene = group.Owner().GetScene();
    engine::SceneObject* bar = TurningElement(group, "ProgressBar", kCentre, {800, 70},
                                              {kTop, {0, -300}}, {kTop, {0, -190}});
    bar->AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.18f, 0.7f};
    engine::SceneObject* fill = scene.CreateObject("Fill", &bar->GetTransform());
    fill->AddComponent<engine::UiRect>()->Stretch(6);
    auto* image = fill->AddComponent<engine::Image>();
    image->color = {1.0f, 0.8f, 0.2f, 1.0f};
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    engine::SceneObject* done = scene.CreateObject("Done", &bar->GetTransform());
    done->AddComponent<engine::UiRect>()->Stretch(6);
    done->AddComponent<engine::Image>()->color = {0.3f, 0.85f, 0.4f, 1.0f};
    // Over the yellow fill as much as over the dark bar.
    engine::Text* percent = OverWorld(FillingText(*bar, "Percent", "0%", 44));
    ProgressBar* progress =
        Build<ProgressBar>(scene, "ProgressBarView", &group, [&](ProgressBar& view) {
            view._progressImage = image;
            view._okImage = done;
            view._text = percent;
        });
    Build<KingdomGui>(scene, "KingdomGuiView", &group,
                      [&](KingdomGui& gui) { gui._progressBar = progress; });
    OverWorld(AddText(*TurningElement(group, "KingdomTitle", kCentre, {800, 90}, {kTop, {0, -200}},
                                      {kTop, {0, -90}}),
                      "Your kingdom", 60));

    engine::Button* back =
        // Upright by the bar, clear of the hero on the kingdom's pin at the bottom of the view;
        // sideways in the top-left corner.
        TextButton(group, "BackToMenuButton", {260, kMinTouchSide}, {kTopLeft, {170, -440}},
                   {kTopLeft, {170, -110}}, "Back", kSmallButtonLook);
    Build<BackToMenuButton>(scene, "BackToMenu", &group,
                            [&](BackToMenuButton& b) { b._button = back; });
}

} // namespace

void BuildMenuInterface(engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* canvas = scene.CreateObject("Canvas", parent);
    canvas->AddComponent<engine::Canvas>()->scaleMode = engine::Canvas::ScaleMode::FitOriented;
    engine::Transform& frame = canvas->GetTransform();

    engine::SceneObject* gameName = Group(frame, "GameName");
    OverWorld(AddText(*TurningElement(gameName->GetTransform(), "Title", kCentre, {1000, 160},
                                      {kTop, {0, -320}}, {kTop, {0, -150}}),
                      "Pin Bridge", 120));

    // The caption and the restart control share the band at the top of a level.
    engine::SceneObject* levelName = Group(frame, "LevelNameGroup");
    engine::Text* caption =
        OverWorld(AddText(*TurningElement(levelName->GetTransform(), "LevelCaption", kCentre,
                                          {640, 100}, {kTop, {0, -140}}, {kTop, {0, -90}}),
                          "", 64));
    caption->Owner().AddComponent<ReservedArea>();
    Build<LevelName>(scene, "LevelName", &levelName->GetTransform(),
                     [&](LevelName& name) { name._text = caption; });

    engine::SceneObject* start = Group(frame, "StartGroup");
    engine::Button* play = TextButton(start->GetTransform(), "StartButton", kPlaySize, kPlayUpright,
                                      kPlaySideways, "Play");
    Build<StartGameButton>(scene, "StartGameButton", &start->GetTransform(),
                           [&](StartGameButton& b) { b._button = play; });
    BuildSoundControls(start->GetTransform());

    engine::SceneObject* kingdomButton = Group(frame, "KingdomButtonGroup");
    engine::Button* toKingdom =
        TextButton(kingdomButton->GetTransform(), "KingdomButton", kKingdomSize, kKingdomUpright,
                   kKingdomSideways, "Kingdom");
    Build<KingdomButton>(scene, "KingdomButtonControl", &kingdomButton->GetTransform(),
                         [&](KingdomButton& b) { b._button = toKingdom; });

    engine::SceneObject* kingdomGui = Group(frame, "KingdomGui");
    BuildKingdomInterface(kingdomGui->GetTransform());

    engine::Button* restart =
        TextButton(frame, "RestartButton", {150, 150}, {kTopRight, {-110, -140}},
                   {kTopRight, {-110, -100}}, kRestartSymbol, {kButtonLook.image, 96});
    restart->Owner().AddComponent<ButtonSoftRestart>();
    restart->Owner().AddComponent<ReservedArea>();
    // Shown only while a level is played; hidden until the first level starts.
    restart->Owner().SetActive(false);

    Build<MenuGui>(scene, "MenuGui", &frame, [&](MenuGui& gui) {
        gui._startButton = start;
        gui._restartButton = &restart->Owner();
        gui._kingdomGui = kingdomGui;
        gui._levelName = levelName;
        gui._gameName = gameName;
        gui._kingdomButton = kingdomButton;
    });

    // Score pop-ups appear in the upper middle of the screen, under the caption, unless the
    // presentation places them over the crowns (ScorePopupLanes). Each lives 0.22 s + 0.2 s and
    // grows only a little with its amount, so it reads at one size.
    Build<ScoresIncome>(scene, "ScoresIncome", &frame, [](ScoresIncome& effect) {
        auto* area = effect.Owner().AddComponent<engine::UiRect>();
        area->SetAnchors({0.5f, 0.7f}, {0.5f, 0.7f});
        area->size = {600, 300};
        effect._prefab = ScorePopupTemplate();
        effect._animTime = 0.22f;
        effect._animScale = 0.01f;
    });
}

} // namespace game::scene
