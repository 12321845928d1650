#pragma once

namespace engine {

// The simple solids the game is drawn with, each of unit size around its object's origin
// (cube 1x1x1, sphere of diameter 1, cylinder and cone 1 wide and 1 tall, capsule 1 wide and
// 2 tall, quad 1x1 facing +Z, disc of diameter 1 facing +Y). The disc's rings lie closer
// toward its centre, so a wide ground seen from near its middle has fine vertices where it is
// seen close and few far off.
enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Cone, Quad, Disc };

} // namespace engine
