#pragma once

#include "engine/math/Vec3.h"
#include "engine/render/PrimitiveShape.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Triangles with counter-clockwise front faces seen from outside (looking at the face along
// its inward normal, in our left-handed world the corners run clockwise).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// The unit solid of `shape` (see PrimitiveShape.h), low-poly: flat faces on boxes and caps,
// smooth sides on round shapes. The quad is two-sided.
MeshData BuildPrimitiveMesh(PrimitiveShape shape);

} // namespace engine
