#include "engine/rope/RopeChain.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/rope/RopeSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

void RopeChain::OnCreated() {
    rope_ = rope ? rope : Handle<Rope>(Owner().GetComponent<Rope>());
    if (const Transform* marker = floor.Get())
        floorHeight_ = marker->Position().y;
    // `!(x > 0)` also catches NaN; infinite extents would lift links to infinity.
    auto extent = [](float x) { return !(x > 0.0f) || !std::isfinite(x) ? 0.0f : x; };
    halfExtents_ = {extent(linkHalfExtents.x), extent(linkHalfExtents.y),
                    extent(linkHalfExtents.z)};
    if (!rope_) {
        Log::Warning("RopeChain on \"" + Owner().Name() + "\" has no rope; it makes no links");
        return;
    }
    if (!linkTemplate) {
        Log::Warning("RopeChain on \"" + Owner().Name() +
                     "\" has no link template; it makes no links");
        return;
    }
    if (Scene::Current() != &GetScene()) {
        // Copies are always made in the current scene, which is not this one.
        Log::Error("RopeChain on \"" + Owner().Name() +
                   "\" is not in the current scene; it makes no links");
        return;
    }
    // One link per segment the rope can ever have, made now so length changes never allocate.
    const int count = std::max(1, rope_->maxSegments);
    links_.reserve(static_cast<std::size_t>(count));
    poses_.resize(static_cast<std::size_t>(count));
    lanes_.assign((static_cast<std::size_t>(count) + kBlock - 1) / kBlock * kBlock * kLaneBuffers,
                  0.0f);
    for (int i = 0; i < count; ++i) {
        SceneObject* link = linkTemplate->Instantiate(&GetTransform());
        if (link)
            link->SetName("Link " + std::to_string(i));
        links_.emplace_back(link);
        // A link's hooks may have taken this chain down with them.
        if (!IsAlive())
            return;
    }
    Place();
}

void RopeChain::OnEnabled() {
    RopeSystem::Register(*this);
}

void RopeChain::OnDisabled() {
    RopeSystem::Unregister(*this);
}

void RopeChain::OnDestroyed() {
    RopeSystem::Unregister(*this);
    for (const Handle<SceneObject>& link : links_)
        GetScene().Destroy(link.Get());
}

float RopeChain::BelowCentre(Vec3 along) const {
    // A link faces along its segment with its x axis level, so only its length and thickness
    // reach down: by the sine and the cosine of the segment's slope.
    const float sine2 = along.y * along.y / along.SqrLength();
    return std::sqrt(sine2) * halfExtents_.z +
           std::sqrt(std::max(0.0f, 1.0f - sine2)) * halfExtents_.y;
}

namespace {

// As Transform divides out a scale: a zero factor gives 0.
float SafeDiv(float a, float b) {
    return b == 0 ? 0 : a / b;
}

// A level that leaves a point as it is: at the origin, unturned, unscaled (either zero sign).
bool Plain(Vec3 position, Quat rotation, Vec3 scale) {
    return position == Vec3::Zero() && rotation.x == 0 && rotation.y == 0 && rotation.z == 0 &&
           rotation.w == 1 && scale == Vec3::One();
}

// Through plain levels Transform's arithmetic gives back a point, and turns a rotation by the
// unturned parent into itself, bit for bit when every coordinate is finite and not zero (only a
// zero's sign or a non-finite value could change there).
// 1 when ordinary, else 0: combined with & so a whole point is one test without branches.
std::uint32_t OrdinaryBit(float v) {
    std::uint32_t bits; // std::bit_cast, which the web toolchain's library lacks
    std::memcpy(&bits, &v, sizeof bits);
    // The magnitude's bits, less one, are below those of the largest finite float.
    return (bits & 0x7fffffffu) - 1u < 0x7f7fffffu ? 1u : 0u;
}
bool Ordinary(Vec3 p) {
    return (OrdinaryBit(p.x) & OrdinaryBit(p.y) & OrdinaryBit(p.z)) != 0;
}
bool Ordinary(Quat q) {
    return (OrdinaryBit(q.x) & OrdinaryBit(q.y) & OrdinaryBit(q.z) & OrdinaryBit(q.w)) != 0;
}

// std::max by value: the same result, as a select that runs in vector lanes.
float Max(float a, float b) {
    return a < b ? b : a;
}

// Quat::LookRotation(along) and RopeChain::BelowCentre(along) of every link at once: the same
// arithmetic, step for step, in every lane, with the four cases of Quat::FromBasis worked out as
// selects. The direction's length and its square length across the vertical are kept for the
// caller, which tells from them where LookRotation takes one of its rare turns (a direction of
// no length, or straight up or down) and works those out one at a time. They run over
// whole blocks of eight links: the lanes beyond the links compute on whatever the buffers hold.
void Facings(const float* __restrict ax, const float* __restrict ay, const float* __restrict az,
             float* __restrict qx, float* __restrict qy, float* __restrict qz, float* __restrict qw,
             float* __restrict below, float* __restrict lengths, float* __restrict across,
             int blocks, float halfY, float halfZ) {
    const int count = blocks * 8; // whole blocks: no remainder for the vector lanes
    for (int i = 0; i < count; ++i) {
        const float vx = ax[i], vy = ay[i], vz = az[i];
        const float sqr = vx * vx + vy * vy + vz * vz;
        // forward.Normalized()
        const float length = std::sqrt(sqr);
        const float some = length > 1e-12f ? 1.0f : 0.0f;
        const float fx = some != 0.0f ? vx / length : 0.0f;
        const float fy = some != 0.0f ? vy / length : 0.0f;
        const float fz = some != 0.0f ? vz / length : 0.0f;
        // Vec3::Cross(up, f) with up = (0, 1, 0), whose square length is 1.
        float rx = 1.0f * fz - 0.0f * fy;
        float ry = 0.0f * fx - 0.0f * fz;
        float rz = 0.0f * fy - 1.0f * fx;
        const float rSqr = rx * rx + ry * ry + rz * rz;
        const float rLength = std::sqrt(rSqr);
        const float rSome = rLength > 1e-12f ? 1.0f : 0.0f;
        rx = rSome != 0.0f ? rx / rLength : 0.0f;
        ry = rSome != 0.0f ? ry / rLength : 0.0f;
        rz = rSome != 0.0f ? rz / rLength : 0.0f;
        // Vec3::Cross(f, r): the up axis of the basis.
        const float ux = fy * rz - fz * ry;
        const float uy = fz * rx - fx * rz;
        const float uz = fx * ry - fy * rx;
        // Quat::FromBasis(r, u, f).
        const float m00 = rx, m10 = ry, m20 = rz;
        const float m01 = ux, m11 = uy, m21 = uz;
        const float m02 = fx, m12 = fy, m22 = fz;
        const float trace = m00 + m11 + m22;
        // Which case: 0 trace > 0, 1 m00 largest, 2 m11 larger than m22, 3 the rest. On finite
        // values, the only ones the caller takes, m00 > Max(m11, m22) is m00 > m11 && m00 > m22.
        const float which = trace > 0.0f          ? 0.0f
                            : m00 > Max(m11, m22) ? 1.0f
                            : m11 > m22           ? 2.0f
                                                  : 3.0f;
        const float c0 = which == 0.0f ? 1.0f : 0.0f;
        const float c1 = which == 1.0f ? 1.0f : 0.0f;
        const float c2 = which == 2.0f ? 1.0f : 0.0f;
        const float c3 = which == 3.0f ? 1.0f : 0.0f;
        const float arg = c0 != 0.0f   ? trace + 1.0f
                          : c1 != 0.0f ? 1.0f + m00 - m11 - m22
                          : c2 != 0.0f ? 1.0f + m11 - m00 - m22
                                       : 1.0f + m22 - m00 - m11;
        const float sq = std::sqrt(arg) * 2.0f;
        const float quarter = 0.25f * sq;
        const float nx = c0 != 0.0f ? m21 - m12 : c2 != 0.0f ? m01 + m10 : m02 + m20;
        const float ny = c0 != 0.0f ? m02 - m20 : c1 != 0.0f ? m01 + m10 : m12 + m21;
        const float nz = c0 != 0.0f ? m10 - m01 : c1 != 0.0f ? m02 + m20 : m12 + m21;
        const float nw = c1 != 0.0f ? m21 - m12 : c2 != 0.0f ? m02 - m20 : m10 - m01;
        const float x = c1 != 0.0f ? quarter : nx / sq;
        const float y = c2 != 0.0f ? quarter : ny / sq;
        const float z = c3 != 0.0f ? quarter : nz / sq;
        const float w = c0 != 0.0f ? quarter : nw / sq;
        // Quat::Normalized()
        const float qLength = std::sqrt(x * x + y * y + z * z + w * w);
        const float tiny = qLength < 1e-12f ? 1.0f : 0.0f;
        qx[i] = tiny != 0.0f ? 0.0f : x / qLength;
        qy[i] = tiny != 0.0f ? 0.0f : y / qLength;
        qz[i] = tiny != 0.0f ? 0.0f : z / qLength;
        qw[i] = tiny != 0.0f ? 1.0f : w / qLength;
        // What LookRotation tests before it takes the common way, for the caller to test.
        lengths[i] = length;
        across[i] = rSqr;
        // RopeChain::BelowCentre(along)
        const float sine2 = vy * vy / sqr;
        below[i] = std::sqrt(sine2) * halfZ + std::sqrt(Max(0.0f, 1.0f - sine2)) * halfY;
    }
}

} // namespace

void RopeChain::ReadParents() {
    parent_ = &GetTransform();
    std::size_t depth = 0;
    for (const Transform* t = parent_; t; t = t->Parent())
        ++depth;
    levelsRead_ = depth <= kMaxLevels;
    if (!levelsRead_)
        return;
    levelCount_ = depth;
    plain_ = true;
    for (const Transform* t = parent_; t; t = t->Parent()) {
        levels_[--depth] = {t->LocalPosition(), t->LocalRotation().Inverse(), t->LocalScale()};
        plain_ = plain_ && Plain(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    }
    parentInverse_ = parent_->Rotation().Inverse();
    plain_ = plain_ && Plain(Vec3::Zero(), parentInverse_, Vec3::One());
}

void RopeChain::Put(Transform& link, const Pose& pose) const {
    // Facing the first child: the link unturned in the world, the child turned under it.
    const Quat q = faceFirstChild ? Quat::Identity() : pose.rotation;
    if (faceFirstChild && link.ChildCount() > 0)
        link.Child(0)->SetLocalRotation(pose.rotation);
    if (!levelsRead_ || link.Parent() != parent_) {
        link.SetPositionAndRotation(pose.position, q);
        return;
    }
    // An unturned link under plain parents is unturned locally too.
    const bool ordinary = plain_ && Ordinary(pose.position) && (faceFirstChild || Ordinary(q));
    // Transform::InverseTransformPoint's steps, root first, on the values read once.
    Vec3 p = pose.position;
    for (std::size_t k = 0; k < levelCount_ && !ordinary; ++k) {
        const Level& level = levels_[k];
        const Vec3 v = level.inverse * (p - level.position);
        p = {SafeDiv(v.x, level.scale.x), SafeDiv(v.y, level.scale.y), SafeDiv(v.z, level.scale.z)};
    }
    link.SetLocalPosition(p);
    // SetLocalRotation normalises, as SetRotation does.
    link.SetLocalRotation(ordinary ? q : parentInverse_ * q);
}

void RopeChain::Place() {
    const Rope* target = rope_.Get();
    const int needed =
        target ? std::min(target->ActiveSegments(), static_cast<int>(links_.size())) : 0;
    activeLinks_ = needed;
    // The poses first, then the transforms: the poses of different links do not wait on one
    // another, nor on the transform updates.
    Quat facing = Quat::Identity();
    float below = halfExtents_.y; // of the facing: level at first
    // No tilt lifts a link whose centre is this far above the floor.
    const float lift = floorHeight_ + halfExtents_.y + halfExtents_.z;
    // Middles and directions first, then every facing at once, then the poses in order: a
    // segment of no length keeps the facing of the one before it.
    const std::size_t stride = lanes_.size() / kLaneBuffers;
    float* ax = lanes_.data();
    float* ay = ax + stride;
    float* az = ay + stride;
    float* qx = az + stride;
    float* qy = qx + stride;
    float* qz = qy + stride;
    float* qw = qz + stride;
    float* lanesBelow = qw + stride;
    float* lengths = lanesBelow + stride;
    float* across = lengths + stride;
    Vec3 a = needed > 0 ? target->ShownParticle(0) : Vec3{};
    for (int i = 0; i < needed; ++i) {
        const Vec3 b = target->ShownParticle(i + 1);
        const Vec3 along = b - a;
        const auto k = static_cast<std::size_t>(i);
        poses_[k].position = (a + b) * 0.5f;
        ax[k] = along.x;
        ay[k] = along.y;
        az[k] = along.z;
        a = b;
    }
    Facings(ax, ay, az, qx, qy, qz, qw, lanesBelow, lengths, across,
            static_cast<int>((static_cast<std::size_t>(needed) + kBlock - 1) / kBlock),
            halfExtents_.y, halfExtents_.z);
    for (int i = 0; i < needed; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Vec3 along{ax[k], ay[k], az[k]};
        const float sqr = along.SqrLength();
        if (sqr > 1e-12f) {
            // A finite direction of some length has a coordinate of at least a half once
            // divided by its length, so it is never the zero LookRotation looks out for.
            if (lengths[k] > 1e-12f && sqr <= std::numeric_limits<float>::max() &&
                !(across[k] <= 1e-8f)) {
                facing = {qx[k], qy[k], qz[k], qw[k]};
                below = lanesBelow[k];
            } else {
                facing = Quat::LookRotation(along);
                below = BelowCentre(along);
            }
        }
        Vec3& middle = poses_[k].position;
        if (middle.y < lift)
            middle.y = std::max(middle.y, floorHeight_ + below);
        poses_[k].rotation = facing;
    }
    ReadParents();
    // In link order: the links the length needs, each placed and then switched on if it was
    // off, then the rest switched off where they are on.
    const auto count = static_cast<int>(links_.size());
    for (int i = 0; i < count; ++i) {
        const bool active = i < needed;
        SceneObject* link = links_[static_cast<std::size_t>(i)].Get();
        if (!link || (!active && !link->ActiveSelf()))
            continue;
        if (active) {
            Put(link->GetTransform(), poses_[static_cast<std::size_t>(i)]);
            if (link->ActiveSelf())
                continue;
        }
        // Activation runs the link's hooks, which may destroy this chain or its rope, or move
        // the chain.
        link->SetActive(active);
        if (!IsAlive())
            return;
        if (rope_.Get() != target)
            return Place(); // the rope went: every link goes inactive
        ReadParents();
    }
}

} // namespace engine
