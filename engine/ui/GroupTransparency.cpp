#include "engine/ui/GroupTransparency.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <typeinfo>

namespace engine {

namespace {

// Calls f(group) for every live, enabled group on `object`, without building a list.
template <class F> void ForEachGroup(const SceneObject& object, F&& f) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        // The exact type, as the drawing and the pointer dispatch tell components apart.
        const Component* c = object.ComponentAt(i);
        if (c && c->IsAlive() && c->Enabled() && typeid(*c) == typeid(GroupTransparency))
            f(*static_cast<const GroupTransparency*>(c));
    }
}

} // namespace

float GroupTransparency::AlphaInHierarchy(const SceneObject& object) {
    float alpha = 1;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        ForEachGroup(t->Owner(), [&](const GroupTransparency& g) { alpha *= g.alpha; });
    return alpha;
}

bool GroupTransparency::InteractableInHierarchy(const SceneObject& object) {
    bool interactable = true;
    for (const Transform* t = &object.GetTransform(); t && interactable; t = t->Parent())
        ForEachGroup(t->Owner(), [&](const GroupTransparency& g) {
            interactable = interactable && g.interactable;
        });
    return interactable;
}

bool GroupTransparency::BlocksPointerAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const GroupTransparency& g) { blocks = blocks && g.blocksPointer; });
    return blocks;
}

} // namespace engine
