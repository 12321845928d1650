/*
 * Creates subtrees by running a stored builder on a new object under the scene's staging
 * transform. Both Instantiate overloads drop a copy whose builder threw and then reparent a
 * finished one by its local pose. Prototype leaves its copy in staging, even a half-built one, and
 * remembers it through a handle.
 */
#include "engine/core/Template.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <cassert>
#include <exception>

namespace engine {

Template::Template(std::string name, Builder build)
    : name_(std::move(name)), build_(std::move(build)) {}

SceneObject* Template::Build(Scene& scene, bool keepPartial) const {
    SceneObject* root = scene.CreateObject(name_, &scene.Staging().GetTransform());
    bool built = true;
    if (build_) {
        try {
            build_(*root);
        } catch (const std::exception& e) {
            Log::Exception("Template \"" + name_ + "\" failed to build: " + e.what());
            built = false;
        } catch (...) {
            Log::Exception("Template \"" + name_ + "\" failed to build");
            built = false;
        }
    }
    // A half-built copy never enters the scene.
    if (!built && !keepPartial) {
        scene.DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

SceneObject* Template::Instantiate(Transform* parent) const {
    Scene* scene = Scene::Current();
    assert(scene && "templates need a current scene");
    SceneObject* root = Build(*scene, false);
    if (!root)
        return nullptr;
    root->GetTransform().SetParent(parent, false);
    // Reparenting can run component hooks, and one of them may destroy the new object, so a dead
    // root is reported as null.
    return root->IsAlive() ? root : nullptr;
}

SceneObject* Template::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
    Scene* scene = Scene::Current();
    assert(scene && "templates need a current scene");
    SceneObject* root = Build(*scene, false);
    if (!root)
        return nullptr;
    // Placed while still in the staging area (which sits at the origin), so its hooks already
    // see the pose.
    Transform& t = root->GetTransform();
    // SetParent below keeps local values, so the world pose is converted to the parent's space
    // first. World x 5 under an unrotated, unscaled parent at x 3 becomes local x 2.
    t.SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    t.SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
    t.SetParent(parent, false);
    return root->IsAlive() ? root : nullptr;
}

SceneObject& Template::Prototype() const {
    // An empty handle, as on the first call, leads to a new build in the current scene.
    if (SceneObject* existing = prototype_.Get())
        return *existing;
    Scene* scene = Scene::Current();
    assert(scene && "templates need a current scene");
    // Even a failed build leaves an (inactive, logged) prototype, so readers always get one.
    SceneObject* root = Build(*scene, true);
    prototype_ = root;
    return *root;
}

} // namespace engine
