#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent.
// World values are derived from the parent chain on every read.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *owner_; }
    std::weak_ptr<void> Token() const;

    Transform* Parent() const { return parent_; }
    // Moves this node under `parent` (none: a root of the scene). With `keepWorldPose` the
    // world position, rotation and scale stay as they are; otherwise the local ones do.
    // Parenting under oneself or a descendant is refused with a log line.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform* Child(std::size_t index) const;
    Transform* Find(std::string_view name) const; // direct child by name
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Moved();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }

    // A watched transform's moves count as changes of its scene (Scene::ChangeCount), so a
    // result computed from it (the interface hit test) knows when to look again. Unwatched
    // ones, the most, cost nothing more.
    void SetWatched(bool watched) { watched_ = watched; }
    bool Watched() const { return watched_; }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

private:
    friend class SceneObject;
    friend class Scene;

    void Moved() {
        if (watched_)
            NoteWatchedMove();
    }
    void NoteWatchedMove();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    bool watched_ = false;
};

} // namespace engine
