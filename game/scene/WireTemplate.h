#pragma once

#include "engine/core/Template.h"
#include "engine/math/Vec3.h"

#include <memory>

namespace game::scene {

// Segment length of a bridge's rope, and so the length of one plank.
inline constexpr float kRopeSegmentLength = 0.25f;
// Height of the bridge floor above the bridge's parent (in the game scene, above the ground's
// top): no corner of a plank sinks below it, however the plank tilts. A plank lying flat has its
// centre 8 cm up.
inline constexpr float kBridgeFloorHeight = 0.055f;
// A plank's board: across the bridge, thick, along it (a little shorter than its segment, so
// the planks show gaps between them).
inline constexpr engine::Vec3 kPlankSize{0.55f, 0.05f, kRopeSegmentLength * 0.82f};

// The bridge: a Wire with its rope, length control and chain of planks, the two end anchors
// and the floor marker.
std::shared_ptr<engine::Template> WireTemplate();

} // namespace game::scene
