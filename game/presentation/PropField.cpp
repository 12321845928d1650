/*
 * Scatters props over a ground grid without storing them: a cell's column, row and the seed give a
 * starting state, and all its values are drawn from that in a fixed order. Place walks the cells
 * near the focus, asks SpotOf for each and drops props too close to a kept area, using Outside on
 * the area's hull. The order of the draws in SpotOf is part of the result, so adding or moving one
 * changes the landscape. Hulls hold the ground's x and z as a Vec2's x and y.
 */
#include "game/presentation/PropField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// The splitmix64 steps: keys that differ in a single bit come out unrelated, so neighbouring cells
// do not look alike. Unsigned overflow simply wraps.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A cell's key: its column and row, each as 32 bits.
std::uint64_t CellKey(int column, int row) {
    // Going through 32 unsigned bits matters for negative rows: -1 fills only the lower half,
    // where a direct widening would also overwrite the column's half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
           static_cast<std::uint32_t>(row);
}

// Draws numbers in 0..1 from a cell, one after another.
class CellDraw {
public:
    explicit CellDraw(std::uint64_t state) : state_(state) {}
    float Next() {
        state_ = Mix(state_);
        // The top 24 bits fit a float exactly, so the result can be 0 but never 1. A density of 1
        // therefore fills every cell.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1 << 24);
    }

private:
    std::uint64_t state_;
};

// Positive when o, a, b turn counter-clockwise, 0 when they lie on one line.
float Cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    // Ends that coincide give t = 0, so the result is the distance to that point.
    float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const engine::Vec2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

bool PropField::SpotOf(int column, int row, PropSpot& spot) const {
    // The seed is mixed before it meets the key; raw neighbouring seeds would only swap the props
    // of nearby cells.
    CellDraw draw(Mix(CellKey(column, row) ^ Mix(seed)));
    if (draw.Next() >= density || kindWeights.empty())
        return false;
    float total = 0;
    for (float w : kindWeights)
        total += std::max(w, 0.0f);
    float pick = draw.Next() * total;
    int kind = 0;
    // Each weight is taken off until the pick falls inside one. With weights 2, 1, 1 a draw of 0.6
    // gives 2.4; less 2 leaves 0.4, below 1, so kind 1 is chosen. Negative weights count as 0, and
    // the size check keeps rounding, or weights that are all 0, from running past the last kind.
    while (kind + 1 < static_cast<int>(kindWeights.size()) &&
           pick >= std::max(kindWeights[static_cast<std::size_t>(kind)], 0.0f)) {
        pick -= std::max(kindWeights[static_cast<std::size_t>(kind)], 0.0f);
        ++kind;
    }
    // Anywhere in the middle of the cell, so neighbours never touch and the grid never shows.
    const float x = (static_cast<float>(column) + 0.15f + 0.7f * draw.Next()) * cellSize;
    // With cells of 2.5, row 0 gives z from 0.375 to 2.125, which leaves at least 0.75 between the
    // centres of props in adjoining rows.
    const float z = (static_cast<float>(row) + 0.15f + 0.7f * draw.Next()) * cellSize;
    spot.cell = CellKey(column, row);
    spot.kind = kind;
    spot.position = {x, 0, z};
    spot.yawDegrees = 360 * draw.Next();
    spot.scale = 0.75f + 0.5f * draw.Next();
    return true;
}

void PropField::Place(engine::Vec3 focus, const std::vector<KeptArea>& areas,
                      std::vector<PropSpot>& out) const {
    out.clear();
    // The negated tests turn away NaN as well as zero and negative sizes; `out` is then left
    // empty.
    if (!(cellSize > 0) || !(radius > 0))
        return;
    // With the defaults 22 / 2.5 rounds up to 9, so 19 by 19 cells are visited and the radius test
    // below trims the corners.
    const int reach = static_cast<int>(std::ceil(radius / cellSize));
    const int c0 = static_cast<int>(std::floor(focus.x / cellSize));
    const int r0 = static_cast<int>(std::floor(focus.z / cellSize));
    for (int column = c0 - reach; column <= c0 + reach; ++column)
        for (int row = r0 - reach; row <= r0 + reach; ++row) {
            const float cx = (static_cast<float>(column) + 0.5f) * cellSize - focus.x;
            const float cz = (static_cast<float>(row) + 0.5f) * cellSize - focus.z;
            // The cell's centre decides, not the prop's place, so cells out of range are skipped
            // before anything is drawn.
            if (cx * cx + cz * cz > radius * radius)
                continue;
            PropSpot spot;
            if (!SpotOf(column, row, spot))
                continue;
            const auto kind = static_cast<std::size_t>(spot.kind);
            // A kind without a listed radius reaches 0.5, and the reach grows with the prop's
            // drawn size.
            const float reachOfProp =
                (kind < kindRadii.size() ? kindRadii[kind] : 0.5f) * spot.scale;
            const engine::Vec2 at{spot.position.x, spot.position.z};
            const bool clear = std::all_of(areas.begin(), areas.end(), [&](const KeptArea& a) {
                return a.hull.empty() || Outside(a.hull, at) > a.margin + reachOfProp;
            });
            if (clear)
                out.push_back(spot);
        }
}

std::vector<engine::Vec2> PropField::Hull(std::vector<engine::Vec2> points) {
    // The chain below needs the points ordered by x, then y; equal points end up side by side,
    // where `unique` can remove them.
    std::sort(points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    points.erase(
        std::unique(points.begin(), points.end(),
                    [](engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; }),
        points.end());
    if (points.size() < 3)
        return points;
    // Monotone chain: the lower side, then the upper one.
    std::vector<engine::Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const engine::Vec2& p : points) {
        // `<=` also drops points in the middle of a straight side, so only corners remain.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The last point is already on the hull, so the way back starts one before it. `lower` keeps
    // this pass from removing points of the finished lower side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The way back ends on the first point again, and that repeat is cut off. Points all on one
    // line come out as their two ends.
    hull.resize(k - 1);
    return hull;
}

float PropField::Outside(const std::vector<engine::Vec2>& hull, engine::Vec2 p) {
    if (hull.empty())
        return std::numeric_limits<float>::infinity();
    if (hull.size() == 1)
        return SegmentDistance(p, hull[0], hull[0]);
    // A hull of two points has no inside, so the distance to its segment is returned.
    bool inside = hull.size() >= 3;
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const engine::Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        // Relies on the counter-clockwise order Hull gives: a point to the right of any side is
        // outside, one exactly on a side still counts as inside.
        if (Cross(a, b, p) < 0)
            inside = false;
        nearest = std::min(nearest, SegmentDistance(p, a, b));
    }
    return inside ? 0.0f : nearest;
}

} // namespace game
