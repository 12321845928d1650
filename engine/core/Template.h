#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <functional>
#include <string>

namespace engine {

class Scene;
class SceneObject;
class Transform;

// Builds fresh copies of a subtree. The builder fills in a root object (named after the
// template) while it sits in the scene's inactive staging area, so no hook runs before the
// copy is complete; the copy then moves to its parent and its hooks run in hierarchy order.
class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template(std::string name, Builder build);

    const std::string& Name() const { return name_; }

    // A copy under `parent` (none: a new root), keeping the local pose the builder gave it.
    // A builder that throws is logged and gives none.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    // A copy placed at a world pose.
    SceneObject* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;

    // An inactive copy, built once per scene, for reading the template's own pose and values.
    SceneObject& Prototype() const;

private:
    SceneObject* Build(Scene& scene, bool keepPartial) const;

    std::string name_;
    Builder build_;
    mutable Handle<SceneObject> prototype_;
};

} // namespace engine
