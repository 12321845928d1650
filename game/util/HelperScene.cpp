/*
 * Scene-side helpers, all built on engine calls: CreateFromResources reports a missing template as
 * null, and CreateFromResourcesOnce passes that null on after using IsLeaving to discount objects
 * that are about to go.
 */
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/util/Helper.h"

namespace game {

engine::SceneObject* Helper::getChildObject(engine::SceneObject& root, std::string_view withName,
                                            bool find_hided) {
    engine::SceneObject* found = nullptr;
    root.VisitSubtree(find_hided, [&](const engine::SceneObject& o) {
        if (o.Name() == withName)
            found = const_cast<engine::SceneObject*>(&o);
        // False once a match is held, so a later object of the same name does not replace it.
        return found == nullptr;
    });
    return found;
}

engine::SceneObject* Helper::CreateFromResources(std::string_view str) {
    std::shared_ptr<engine::Template> tmpl = engine::Resources::LoadTemplate(str);
    if (!tmpl) {
        engine::Log::Info("can't find object in resources:" + std::string(str));
        return nullptr;
    }
    return tmpl->Instantiate();
}

bool Helper::IsLeaving(const engine::SceneObject& object) {
    // Starts at the object itself and climbs to the root, so a child with no mark of its own still
    // counts when its parent is scheduled.
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->Owner().IsDestroyScheduled())
            return true;
    return false;
}

std::pair<int, int> Helper::GetScreenSize() {
    return {engine::Screen::Width(), engine::Screen::Height()};
}

} // namespace game
