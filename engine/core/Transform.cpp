/*
 * Keeps the parent and child links of the scene tree and derives world poses from local ones.
 * World reads recurse up the parent chain, while the world setters convert into the parent's space
 * and store only local values. A transform without a parent sits in the scene's root list instead
 * of a child list, so relinking and reordering edit whichever list holds it.
 */
#include "engine/core/Transform.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

namespace {

float SafeDiv(float a, float b) {
    // A zero divisor gives 0, so an axis flattened by its scale yields a finite coordinate instead
    // of infinity or NaN.
    return b == 0 ? 0 : a / b;
}

Vec3 InverseScale(Vec3 v, Vec3 s) {
    return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}

} // namespace

std::weak_ptr<void> Transform::Token() const {
    return owner_->Token();
}

void Transform::NoteWatchedMove() {
    owner_->GetScene().NoteChange();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || !owner_->IsAlive() || owner_->destroying_)
        return;
    if (parent && (!parent->Owner().IsAlive() || parent->Owner().destroying_)) {
        Log::Error("Cannot parent \"" + owner_->Name() + "\" under \"" + parent->Owner().Name() +
                   "\", which is being destroyed");
        return;
    }
    // IsChildOf counts the node itself, so this one test rejects both self-parenting and cycles,
    // which would make the walks up the chain endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent \"" + owner_->Name() + "\" under itself or its own child \"" +
                   parent->Owner().Name() + "\"");
        return;
    }
    owner_->GetScene().NoteChange();
    // The world pose is computed through the current parent, so it must be read before the links
    // change.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        owner_->GetScene().RemoveRoot(*this);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_->GetScene().AddRoot(*this);

    if (keepWorldPose) {
        // The parent's scale is divided out per axis: world scale 2 under a parent of scale 4
        // becomes local 0.5.
        localScale_ = parent_ ? InverseScale(worldScale, parent_->LossyScale()) : worldScale;
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // Runs last because component hooks may run from here and should find the links and pose
    // final.
    owner_->RefreshActive();
}

Transform* Transform::Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->Owner().Name() == name)
            return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

int Transform::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_->GetScene().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : owner_->GetScene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    owner_->GetScene().NoteChange();
    list.erase(it);
    // The node is already out of the list, so the index counts its other siblings: with three
    // children, 5 is clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Moved();
}

Quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
    localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
    Moved();
}

Vec3 Transform::LossyScale() const {
    // Scales multiply axis by axis and ignore rotation, so under a rotated, unevenly scaled parent
    // the result is approximate.
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order. With position 10, scale 2 and no rotation, local 3
    // maps to 16, and (16 - 10) / 2 gives 3 again.
    return InverseScale(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

} // namespace engine
