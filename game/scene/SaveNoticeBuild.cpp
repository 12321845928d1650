#include "game/scene/SaveNoticeBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/HintPanel.h"
#include "game/presentation/ReservedArea.h"
#include "game/presentation/SaveNotice.h"
#include "game/scene/InterfaceBuild.h"
#include "game/scene/SceneBuild.h"

#include <initializer_list>
#include <string_view>

namespace game::scene {

namespace {

// Over the dialogs (10), under the console (100).
constexpr int kNoticeSortOrder = 20;
// A warning: darker red than anything else on screen, nearly opaque so it reads over any world.
const engine::Color kNoticeColor{0.42f, 0.07f, 0.07f, 0.95f};
constexpr float kNoticeFontSize = 38;

using Place = SaveNotice::Place;
constexpr engine::Vec2 kTop{0.5f, 1.0f};
constexpr engine::Vec2 kTopRight{1.0f, 1.0f};
constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};

// Upright, across the top of the screen: over the menu's and the kingdom's titles; under the
// level's caption and restart control while they show; under the level's end panel while it
// shows. Two lines of text.
const Place kUprightPlaces[] = {
    {kTop, kTop, kTop, {1000, 130}, {0, -20}},
    {kTop, kTop, kTop, {1000, 130}, {0, -235}},
    {kTop, kTop, kTop, {1000, 130}, {0, -670}},
};
// Sideways, on the right under the title or the restart control and over Play; narrower
// beside the level's end panel; on the left under Back while the kingdom's hint is on the
// right.
const Place kSidewaysPlaces[] = {
    {kTopRight, kTopRight, kTopRight, {640, 200}, {-40, -240}},
    {kTopRight, kTopRight, kTopRight, {440, 300}, {-40, -240}},
    {kTopLeft, kTopLeft, kTopLeft, {480, 270}, {40, -200}},
};

// What the notice keeps clear of, by name: the captions, the buttons and the hints.
constexpr std::string_view kClearOf[] = {
    "Title",       "LevelCaption",     "RestartButton", "KingdomTitle",
    "ProgressBar", "BackToMenuButton", "StartButton",   "KingdomButton",
    "HintBand",    "MenuHint",         "KingdomHint",
};

engine::Transform* FindBelow(engine::Transform& from, std::string_view name) {
    for (engine::Transform* child : from.Children()) {
        if (child->Owner().Name() == name)
            return child;
        if (engine::Transform* found = FindBelow(*child, name))
            return found;
    }
    return nullptr;
}

void KeepClearOf(SaveNotice& notice, engine::Transform& root) {
    auto add = [&notice](engine::Transform* element) {
        if (element)
            if (auto* rect = element->Owner().GetComponent<engine::UiRect>())
                notice._keepClearOf.emplace_back(rect);
    };
    // The menu's interface canvas, which the hints share.
    if (engine::Transform* canvas = root.Find("Canvas"))
        for (std::string_view name : kClearOf)
            add(FindBelow(*canvas, name));
    // The level's end panel (its view fills the screen; the panel is what shows).
    if (engine::Transform* moments = root.Find("MomentsCanvas"))
        if (engine::Transform* view = moments->Find("ResultMomentView"))
            add(view->Find("Panel"));
}

} // namespace

void BuildSaveNotice(engine::Scene& scene, engine::Transform* root) {
    engine::SceneObject* canvasObject = scene.CreateObject("SaveNoticeCanvas", root);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortOrder = kNoticeSortOrder;
    canvas->scaleMode = engine::Canvas::ScaleMode::FitOriented;

    const Place& first = kUprightPlaces[0];
    engine::SceneObject* object = Element(canvasObject->GetTransform(), "SaveNoticePanel",
                                          first.anchorMin, first.pivot, first.offset, first.size);
    auto* image = object->AddComponent<engine::Image>();
    image->color = kNoticeColor;
    image->cornerRadius = 28;
    image->raycastTarget = false;
    auto* group = object->AddComponent<engine::GroupTransparency>();
    group->blocksPointer = false;
    group->interactable = false;
    engine::Text* text = FillingText(*object, "Text", "", kNoticeFontSize);
    text->richText = false;
    text->Owner().GetComponent<engine::UiRect>()->Stretch(20); // the lines wrap short of the rim
    // Where the notice shows over a level, the level is fitted beside it.
    object->AddComponent<ReservedArea>();
    object->SetActive(false);
    auto* panel = object->AddComponent<HintPanel>();
    panel->_text = text;
    panel->_group = group;

    Build<SaveNotice>(scene, "SaveNotice", &canvasObject->GetTransform(), [&](SaveNotice& notice) {
        notice._panel = panel;
        notice._upright.assign(std::begin(kUprightPlaces), std::end(kUprightPlaces));
        notice._sideways.assign(std::begin(kSidewaysPlaces), std::end(kSidewaysPlaces));
        if (root)
            KeepClearOf(notice, *root);
    });
}

} // namespace game::scene
