#pragma once

namespace engine {

// The simple solids the game is drawn with, each of unit size around its object's origin
// (cube 1x1x1, sphere of diameter 1, cylinder and cone 1 wide and 1 tall, capsule 1 wide and
// 2 tall, quad 1x1 facing +Z, disc of diameter 1 facing +Y). The disc's rings lie closer
// toward its centre, so a wide ground seen from near its middle has fine vertices where it is
// seen close and few far off. The faceted sphere is a sphere of few faces, for what is drawn
// by the dozen and small (the landscape's leaves and stones), where a round one would cost a
// software renderer more than it shows.
// The ground's disc comes last: solids are drawn in this order, so what stands on the ground
// hides it before its pixels are shaded.
enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Cone, Quad, FacetedSphere, Disc };

} // namespace engine
