/*
 * Finds the direct children of a node and destroys them, now or at the end of the frame. Both
 * delete methods work from the list FindChildrens returns, which is complete before the first
 * child is destroyed, so the removals cannot disturb the walk.
 */
#include "game/util/TransformExtentions.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

std::vector<engine::Transform*> TransformExtentions::FindChildrens(engine::Transform& element,
                                                                   bool inludeInactive) {
    std::vector<engine::Transform*> children;
    element.Owner().VisitSubtree(inludeInactive, [&](const engine::SceneObject& o) {
        // The walk covers deeper descendants too; the parent test drops them, and returning true
        // lets it go on to the next sibling.
        if (o.GetTransform().Parent() == &element)
            children.push_back(const_cast<engine::Transform*>(&o.GetTransform()));
        return true;
    });
    return children;
}

void TransformExtentions::DeleteChildrens(engine::Transform& element, bool inludeInactive) {
    engine::Scene& scene = element.Owner().GetScene();
    for (engine::Transform* child : FindChildrens(element, inludeInactive))
        scene.Destroy(&child->Owner());
}

void TransformExtentions::DeleteChildrensImmediate(engine::Transform& element,
                                                   bool inludeInactive) {
    engine::Scene& scene = element.Owner().GetScene();
    for (engine::Transform* child : FindChildrens(element, inludeInactive))
        scene.DestroyImmediate(&child->Owner());
}

} // namespace game
