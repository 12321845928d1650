#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <vector>

namespace game {

// Where the props of the landscape stand: at most one per square cell of a grid fixed in the
// world, its kind, place in the cell, turn and size drawn from the cell and a seed, so a prop
// never moves and the same ground shows the same props on every visit. Only the cells near a
// focus are looked at, and a prop is left out where it would come within a margin of a kept
// area (the pins of a level and the ground between them, the kingdom).
struct PropSpot {
    std::uint64_t cell = 0;
    int kind = 0;
    engine::Vec3 position{};
    float yawDegrees = 0;
    float scale = 1;
};

// A convex area on the ground (x, z) that props keep `margin` away from.
struct KeptArea {
    std::vector<engine::Vec2> hull;
    float margin = 0;
};

class PropField {
public:
    float cellSize = 2.5f;
    float radius = 22;    // cells whose centre lies this far from the focus are looked at
    float density = 0.5f; // share of the cells with a prop
    std::uint64_t seed = 1;
    // Per kind: how often it is drawn (relative) and how far it reaches from its centre.
    std::vector<float> kindWeights;
    std::vector<float> kindRadii;

    // The spots around `focus` clear of every area, by cell.
    void Place(engine::Vec3 focus, const std::vector<KeptArea>& areas,
               std::vector<PropSpot>& out) const;
    // The spot of a cell, kept or not; false for a cell without a prop.
    bool SpotOf(int column, int row, PropSpot& spot) const;

    // The convex hull of `points`, counter-clockwise (a point or two stay as they are).
    static std::vector<engine::Vec2> Hull(std::vector<engine::Vec2> points);
    // How far `p` lies outside the hull: 0 inside it.
    static float Outside(const std::vector<engine::Vec2>& hull, engine::Vec2 p);
};

} // namespace game
