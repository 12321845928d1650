/*
 * Builds the result screen for the end of a level: a canvas with a stretched view that holds a
 * shade and a panel, whose ribbon, subtitle, number boxes, lines and footer are laid out once.
 * Texts that vary start empty or at 0, and the finished pieces are handed to a ResultMoment, so
 * only the look and the starting state are set here. That hand-over comes last because the control
 * receives bare pointers to objects that must already exist. A FallenFade is added under the
 * parent, outside the canvas.
 */
#include "game/scene/MomentsBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/presentation/FallenFade.h"
#include "game/presentation/ResultMoment.h"
#include "game/scene/InterfaceBuild.h"
#include "game/scene/SceneBuild.h"

namespace game::scene {

namespace {

// Over the menu's canvas, under the dialogs and the console.
constexpr int kMomentsSortOrder = 5;
constexpr engine::Vec2 kTop{0.5f, 1.0f};
constexpr engine::Color kPanel{0.11f, 0.13f, 0.21f, 1.0f};
constexpr engine::Color kBox{0.19f, 0.22f, 0.33f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.83f, 0.28f, 1.0f};
constexpr engine::Color kSoft{0.78f, 0.82f, 0.95f, 1.0f};

engine::Image* AddImage(engine::SceneObject& object, engine::Color color, float corner) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = corner;
    image->raycastTarget = false; // only the shade ever takes a press
    return image;
}

// A rounded box with a small caption over a big number; the number's text.
engine::Text* StatBox(engine::Transform& row, const char* name, float anchorX,
                      const char* caption) {
    engine::SceneObject* box = Element(row, name, {anchorX, 0.5f}, kCentre, {0, 0}, {370, 210});
    AddImage(*box, kBox, 32);
    AddText(*Element(box->GetTransform(), "Caption", kTop, kCentre, {0, -42}, {340, 60}), caption,
            44, kSoft);
    return AddText(
        *Element(box->GetTransform(), "Value", {0.5f, 0.0f}, kCentre, {0, 72}, {340, 120}), "0",
        104, kGold);
}

} // namespace

void BuildMoments(engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* canvasObject = scene.CreateObject("MomentsCanvas", parent);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortOrder = kMomentsSortOrder;
    canvas->scaleMode = engine::Canvas::ScaleMode::FitOriented;
    engine::Transform& frame = canvasObject->GetTransform();

    engine::SceneObject* view = scene.CreateObject("ResultMomentView", &frame);
    view->AddComponent<engine::UiRect>()->Stretch();
    auto* group = view->AddComponent<engine::GroupTransparency>();

    engine::SceneObject* shade = scene.CreateObject("Shade", &view->GetTransform());
    shade->AddComponent<engine::UiRect>()->Stretch();
    // AddImage turns presses off for the shade as well, and nothing here turns them back on, so it
    // starts out not taking them.
    engine::Image* shadeImage = AddImage(*shade, {0.02f, 0.03f, 0.08f, 0.35f}, 0);

    // In the upper part of the screen: the pin the level ended on and Play stay in view.
    engine::SceneObject* panel =
        Element(view->GetTransform(), "Panel", kTop, kCentre, {0, -400}, {920, 500});
    AddImage(*panel, kPanel, 48);
    engine::Transform& body = panel->GetTransform();

    // Centred 10 below the panel's top edge and 170 high, the ribbon runs from 75 above that edge
    // to 95 below it; being 990 wide on a 920 panel, it overhangs each side by 35.
    engine::SceneObject* ribbon = Element(body, "Ribbon", kTop, kCentre, {0, -10}, {990, 170});
    engine::Image* ribbonImage = AddImage(*ribbon, kGold, 40);
    engine::Text* title = FillingText(*ribbon, "ResultTitle", "", 92);
    title->outline = true; // white on the bright ribbon needs its rim

    engine::Text* subtitle = AddText(
        *Element(body, "ResultSubtitle", kTop, kCentre, {0, -140}, {820, 70}), "", 48, kSoft);

    engine::SceneObject* stats = Element(body, "ResultStats", kTop, kCentre, {0, -295}, {820, 210});
    // On the 820 wide row the box centres fall at 0.26 * 820 = 213 and 0.74 * 820 = 607, which
    // leaves about 24 between the 370 wide boxes.
    engine::Text* score = StatBox(stats->GetTransform(), "ScoreBox", 0.26f, "Score");
    engine::Text* crowns = StatBox(stats->GetTransform(), "CrownsBox", 0.74f, "Crowns");

    // These lines span 200 to 400 below the panel's top and the stats 190 to 400, so the two would
    // overlap if both were filled and shown.
    engine::Text* lines =
        AddText(*Element(body, "ResultLines", kTop, kCentre, {0, -300}, {880, 200}), "", 48);

    AddText(*Element(body, "Footer", {0.5f, 0.0f}, kCentre, {0, 44}, {820, 60}), "Tap to continue",
            38, kSoft);

    // The control's object is a sibling of the view, not its child, so it does not depend on the
    // view being active.
    Build<ResultMoment>(scene, "ResultMomentControl", &frame, [&](ResultMoment& moment) {
        moment._view = view;
        moment._group = group;
        moment._panel = &panel->GetTransform();
        moment._ribbon = ribbonImage;
        moment._title = title;
        moment._subtitle = subtitle;
        moment._stats = stats;
        moment._score = score;
        moment._crowns = crowns;
        moment._lines = lines;
        moment._shade = shadeImage;
    });
    Build<FallenFade>(scene, "FallenFade", parent);
}

} // namespace game::scene
