/*
 * Registers a scene that only tells the player the data folder is in use. Registration stores a
 * builder function; the canvas, panel and text are made when that function is run on a scene, so
 * this must be called before the scene is loaded.
 */
#include "apps/pinbridge/BusyScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/InterfaceBuild.h"

#include <cctype>
#include <utility>

namespace app {

void RegisterBusyScene(std::string message) {
    // The message is shown as a paragraph of its own, so it gets a capital. toupper needs an
    // unsigned char value: a negative char passed as it is would be undefined behaviour.
    if (!message.empty())
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    // The closure owns the message, so the caller's string need not outlive this call.
    engine::SceneRegistry::Register(kBusyScene, [message =
                                                     std::move(message)](engine::Scene& scene) {
        engine::SceneObject* root = scene.CreateObject("BusyCanvas");
        root->AddComponent<engine::Canvas>()->scaleMode = engine::Canvas::ScaleMode::FitOriented;
        engine::SceneObject* panel =
            game::scene::Element(root->GetTransform(), "BusyPanel", game::scene::kCentre,
                                 game::scene::kCentre, {0, 0}, {960, 760});
        auto* image = panel->AddComponent<engine::Image>();
        image->color = engine::Color{0.12f, 0.16f, 0.24f, 0.94f};
        image->cornerRadius = 40;
        engine::SceneObject* body =
            game::scene::Element(panel->GetTransform(), "BusyText", game::scene::kCentre,
                                 game::scene::kCentre, {0, 0}, {860, 680});
        // A folder's name may hold anything, style tags included: shown as written.
        engine::Text* text = game::scene::AddText(
            *body,
            "Pin Bridge is already running\n\n" + message +
                ".\n\nOnly one game can use a data folder at a time.\n\nEsc closes this window.",
            44);
        text->richText = false;
    });
}

} // namespace app
