/*
 * Makes the score pop-up's template on first request and returns that same one afterwards. The
 * root carries the rect and the group, and the label starts empty.
 */
#include "game/scene/ScorePopupTemplate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/scene/InterfaceBuild.h"

namespace game::scene {

namespace {

std::shared_ptr<engine::Template> MakeScorePopupTemplate() {
    return std::make_shared<engine::Template>("ScorePopup", [](engine::SceneObject& root) {
        auto* rect = root.AddComponent<engine::UiRect>();
        rect->size = {300, 120};

        // A pop-up is only a picture: taps go through to what lies beneath.
        auto* group = root.AddComponent<engine::GroupTransparency>();
        // Set on the root's group, above the label, so the label needs no pointer settings of its
        // own.
        group->interactable = false;
        group->blocksPointer = false;

        engine::Text* text = FillingText(root, "Label", "", 72, {1.0f, 0.85f, 0.2f, 1.0f});
        text->richText = false;
        text->outline = true; // over the world
    });
}

} // namespace

// The static keeps its own share of the template, so the returned reference stays valid between
// calls.
const std::shared_ptr<engine::Template>& ScorePopupTemplate() {
    static const std::shared_ptr<engine::Template> popup = MakeScorePopupTemplate();
    return popup;
}

} // namespace game::scene
