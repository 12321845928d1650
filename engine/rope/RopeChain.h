#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/rope/Rope.h"

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

// The visible links of a rope: one link object per segment, copies of `linkTemplate` made
// when the chain is created, ordered from the rope's first end to its second. Every frame,
// after the rope step, the links the current length needs are active and placed at the
// middle of their segment of the rope as shown (Rope::ShownParticle), facing along it
// (forward from the first end towards the second; or their first child faces so, see
// faceFirstChild), with no corner of their box below the floor height; the rest are inactive. The
// links are children of the chain's object, named "Link 0", "Link 1", ...; they go when the chain
// does.
class RopeChain : public Component {
public:
    // Designer values, read when the chain is created.
    Handle<Rope> rope; // none: the Rope on the same object
    std::shared_ptr<Template> linkTemplate;
    Handle<Transform> floor; // its world height is the floor; none: no floor
    // Half the size of what a link shows, along its own axes (x across the rope, y up, z along
    // it): a tilted link is lifted until its lowest corner is on the floor. Links face along
    // the rope with their x axis level, so only y and z reach down. Zero: a point.
    Vec3 linkHalfExtents{};
    // Whether the facing goes to each link's first child instead of the link itself: the link
    // then only moves (unturned in the world), so whatever rides it stays upright and is not
    // swung about by the link's turns, while its look still faces along the rope.
    bool faceFirstChild = false;

    const std::vector<Handle<SceneObject>>& Links() const { return links_; }
    int ActiveLinkCount() const { return activeLinks_; }
    float FloorHeight() const { return floorHeight_; }

    // Places the links on the rope as it is now; the RopeSystem calls it every frame. Without
    // its rope every link is inactive.
    void Place();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // How far a link facing along `along` (not of zero length) reaches below its centre.
    float BelowCentre(Vec3 along) const;

    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // One ancestor of the links, as world-to-local needs it: its local pose inverted.
    struct Level {
        Vec3 position;
        Quat inverse;
        Vec3 scale;
    };
    static constexpr std::size_t kMaxLevels = 16;

    // Reads the links' parent chain (the chain's own object and its ancestors), root first.
    void ReadParents();
    // Puts a link at a world pose, with the local pose Transform::SetPositionAndRotation gives.
    void Put(Transform& link, const Pose& pose) const;

    std::vector<Handle<SceneObject>> links_;
    std::vector<Pose> poses_; // one per link, worked out before any link moves
    // Per link, in whole blocks of kBlock: the segment's direction, the facing worked out for
    // it, how far the link reaches below its centre, and the two lengths that tell whether
    // that facing holds.
    static constexpr std::size_t kBlock = 8;
    static constexpr std::size_t kLaneBuffers = 10;
    std::vector<float> lanes_;
    // The links' parent and its chain as read at the start of a Place (see ReadParents): the
    // same arithmetic Transform does per link, without walking the chain per link.
    const Transform* parent_ = nullptr;
    std::array<Level, kMaxLevels> levels_{};
    std::size_t levelCount_ = 0;
    bool levelsRead_ = false; // false: the chain is deeper than kMaxLevels
    bool plain_ = false;      // every level at the origin, unturned and unscaled
    Quat parentInverse_ = Quat::Identity();
    Handle<Rope> rope_;
    float floorHeight_ = -std::numeric_limits<float>::infinity();
    Vec3 halfExtents_{}; // the sanitised designer value, fixed at creation
    int activeLinks_ = 0;
};

} // namespace engine
