#include "game/scene/GuideBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/LandscapePlacement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/BeatableMarks.h"
#include "game/presentation/DragHighlight.h"
#include "game/presentation/HintPanel.h"
#include "game/presentation/HintSeen.h"
#include "game/presentation/KingdomHint.h"
#include "game/presentation/LevelHints.h"
#include "game/presentation/MenuHints.h"
#include "game/presentation/ReservedArea.h"
#include "game/scene/InterfaceBuild.h"
#include "game/scene/MeshPart.h"
#include "game/scene/SceneBuild.h"
#include "game/ui/ShowWithLevel.h"

namespace game::scene {

namespace {

// The first level's hint, at the foot of the band while it is played.
constexpr const char* kTutorialLevel = "Tutorial1";
constexpr const char* kTutorialText =
    "Drag from your pin to another pin:\nthe hero runs over and takes it";

constexpr const char* kMultiplierText = "x2 and x3 pins multiply your points:\n"
                                        "grow your score first, then take them";
constexpr const char* kCastleText = "Castles need more points than theirs,\n"
                                    "then they add their points to yours";
constexpr const char* kCrownEnemyText = "Guards marked ✔ are weaker than you:\n"
                                        "beat one to take its crown";
constexpr const char* kLossText = "A lost fight drops the crowns you carry.\n"
                                  "Pick the fights marked ✔";
constexpr const char* kTenCrownsText = "10 crowns! Play now takes them\nto your kingdom";
constexpr const char* kKingdomText = "Bring crowns here:\nthey turn into building score";

// Nearly opaque: what lies under a hint (the game's name in the menu) must not show through.
const engine::Color kPanelColor{0.07f, 0.09f, 0.15f, 0.96f};
constexpr float kHintFontSize = 42;
constexpr engine::Vec2 kPanelSize{1000, 136};
constexpr float kTutorialHeight = 150;
constexpr float kSidewaysMargin = 40;
// Narrower than upright, so a sideways hint keeps beside the hero; its lines wrap.
constexpr engine::Vec2 kSidewaysHintSize{840, 220};

// The canvas the menu interface built, so the hints scale as it does; one of their own without.
engine::Transform& InterfaceCanvas(engine::Scene& scene, engine::Transform* root) {
    if (root)
        if (engine::Transform* canvas = root->Find("Canvas"))
            if (canvas->Owner().GetComponent<engine::Canvas>())
                return *canvas;
    engine::SceneObject* own = scene.CreateObject("GuideCanvas", root);
    own->AddComponent<engine::Canvas>();
    return own->GetTransform();
}

// A text on a dark rounded panel that lets the pointer through, switched off until shown.
engine::SceneObject* PanelObject(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                                 engine::Vec2 offset, engine::Vec2 size, const char* text = "") {
    engine::SceneObject* object = Element(parent, name, anchor, kCentre, offset, size);
    auto* image = object->AddComponent<engine::Image>();
    image->color = kPanelColor;
    image->cornerRadius = 36;
    image->raycastTarget = false;
    auto* group = object->AddComponent<engine::GroupTransparency>();
    group->blocksPointer = false;
    group->interactable = false;
    FillingText(*object, "Text", text, kHintFontSize)->richText = false;
    object->SetActive(false);
    return object;
}

// Such a panel shown and hidden with a fade by its own component.
HintPanel* Panel(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                 engine::Vec2 offset, engine::Vec2 size) {
    engine::SceneObject* object = PanelObject(parent, name, anchor, offset, size);
    auto* panel = object->AddComponent<HintPanel>();
    panel->_text = object->GetTransform().Find("Text")->Owner().GetComponent<engine::Text>();
    panel->_group = object->GetComponent<engine::GroupTransparency>();
    return panel;
}

void BuildLevelBand(engine::Scene& scene, engine::Transform& canvas) {
    // At the foot of the screen, as wide as its hints; LevelHints sizes its height to what the
    // level will show. Sideways it keeps to the bottom left corner, so the level beside it
    // keeps the screen's whole height.
    engine::SceneObject* band =
        TurningElement(canvas, "HintBand", {0.5f, 0}, {kPanelSize.x, kTutorialHeight},
                       {{0.5f, 0}, {0, 0}}, {{0, 0}, {kPanelSize.x * 0.5f + kSidewaysMargin, 0}});
    band->AddComponent<ReservedArea>();
    engine::Transform& frame = band->GetTransform();

    engine::SceneObject* tutorial =
        PanelObject(frame, "TutorialHint", {0.5f, 0}, {0, kTutorialHeight * 0.5f},
                    {kPanelSize.x, kTutorialHeight}, kTutorialText);
    ShowWithLevel* binding =
        Build<ShowWithLevel>(scene, "TutorialHintBinding", &canvas, [&](ShowWithLevel& show) {
            show._levelName = kTutorialLevel;
            show._objects = {tutorial};
        });

    HintPanel* first = Panel(frame, "LevelHint0", {0.5f, 0}, {}, kPanelSize);
    HintPanel* second = Panel(frame, "LevelHint1", {0.5f, 0}, {}, kPanelSize);
    Build<LevelHints>(scene, "LevelHints", &canvas, [&](LevelHints& hints) {
        hints._band = band;
        hints._tutorial = binding;
        hints._tutorialHint = tutorial;
        hints._panels = {first, second};
        hints._hints = {
            {LevelHints::Mechanic::Multiplier, HintSeen::kMultiplier, kMultiplierText},
            {LevelHints::Mechanic::Castle, HintSeen::kCastle, kCastleText},
            {LevelHints::Mechanic::CrownEnemy, HintSeen::kCrownEnemy, kCrownEnemyText},
        };
        hints._tutorialHeight = kTutorialHeight;
        hints._panelHeight = kPanelSize.y;
    });
}

// Gives a hint panel a place of its own on screens wider than tall.
void Sideways(HintPanel& panel, engine::Vec2 anchor, engine::Vec2 offset) {
    const engine::UiRect* rect = panel.Owner().GetComponent<engine::UiRect>();
    const engine::Vec3 upright = panel.GetTransform().LocalPosition();
    using Placement = engine::LandscapePlacement::Placement;
    panel.Owner().AddComponent<engine::LandscapePlacement>()->Set(
        Placement{
            rect->anchorMin, rect->anchorMax, rect->pivot, rect->size, {upright.x, upright.y}},
        Placement{anchor, anchor, rect->pivot, kSidewaysHintSize, offset});
}

void BuildMetaHints(engine::Scene& scene, engine::Transform& canvas) {
    // Upright over the game's name: the room clear of the buttons and of the hero on the menu
    // pin with his stack of crowns over his head. Sideways in the upper left,
    // between the name and the sound controls, beside the hero.
    HintPanel* menu = Panel(canvas, "MenuHint", {0.5f, 1}, {0, -320}, {1000, 170});
    Sideways(*menu, {0, 1}, {kSidewaysMargin + kSidewaysHintSize.x * 0.5f, -420});
    Build<MenuHints>(scene, "MenuHints", &canvas, [&](MenuHints& hints) {
        hints._panel = menu;
        hints._lossText = kLossText;
        hints._crownsText = kTenCrownsText;
    });
    // Under the kingdom's progress bar and its Back button.
    HintPanel* kingdom = Panel(canvas, "KingdomHint", {0.5f, 1}, {0, -620}, {1000, 170});
    // Sideways on the right, under the progress bar's end and over Play.
    Sideways(*kingdom, {1, 1}, {-kSidewaysMargin - kSidewaysHintSize.x * 0.5f, -520});
    Build<KingdomHint>(scene, "KingdomHintView", &canvas, [&](KingdomHint& hint) {
        hint._panel = kingdom;
        hint._text = kKingdomText;
    });
}

void BuildPinGuidance(engine::Scene& scene, engine::Transform* root) {
    Build<BeatableMarks>(scene, "BeatableMarks", root);

    // A bright disc under the picked pin, wider than the pin's kind ring; the highlight scales
    // it by the pin's radius.
    static const auto glowMaterial = engine::Material::Make("Drag glow", {0.35f, 0.85f, 1.0f});
    engine::SceneObject* glow = scene.CreateObject("DragGlow", root);
    MeshPart(glow->GetTransform(), "Disc", engine::PrimitiveShape::Cylinder, glowMaterial,
             {0, 0.015f, 0}, {2.9f, 0.03f, 2.9f});
    glow->SetActive(false);
    Build<DragHighlight>(scene, "DragHighlight", root,
                         [&](DragHighlight& highlight) { highlight._glow = glow; });
}

} // namespace

void BuildGuide(engine::Scene& scene, engine::Transform* root) {
    BuildPinGuidance(scene, root);
    engine::Transform& canvas = InterfaceCanvas(scene, root);
    BuildLevelBand(scene, canvas);
    BuildMetaHints(scene, canvas);
}

} // namespace game::scene
