#include "engine/core/Template.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cassert>

namespace engine {

Template::Template(std::string name, Builder build)
    : name_(std::move(name)), build_(std::move(build)) {}

SceneObject* Template::Build(Scene& scene) const {
    SceneObject* root = scene.CreateObject(name_, &scene.Staging().GetTransform());
    if (build_)
        RunGuarded("Template build", [&] { build_(*root); });
    return root;
}

SceneObject* Template::Instantiate(Transform* parent) const {
    Scene* scene = Scene::Current();
    assert(scene && "templates need a current scene");
    SceneObject* root = Build(*scene);
    root->GetTransform().SetParent(parent, false);
    return root->IsAlive() ? root : nullptr;
}

SceneObject* Template::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
    Scene* scene = Scene::Current();
    assert(scene && "templates need a current scene");
    SceneObject* root = Build(*scene);
    Transform& t = root->GetTransform();
    t.SetParent(parent, false);
    if (!root->IsAlive())
        return nullptr;
    t.SetPositionAndRotation(position, rotation);
    return root;
}

SceneObject& Template::Prototype() const {
    if (SceneObject* existing = prototype_.Get())
        return *existing;
    Scene* scene = Scene::Current();
    assert(scene && "templates need a current scene");
    SceneObject* root = Build(*scene);
    prototype_ = root;
    return *root;
}

} // namespace engine
