/*
 * Checks the geometry that BuildPrimitiveMesh returns for each shape: its bounding box, the length
 * of its normals and the side its triangles face. One parameterised test runs over a table of
 * shapes with their expected boxes. The disc has a test of its own, because it is flat and must
 * face up, with rings that grow wider towards the rim.
 */
#include "engine/draw/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// One row of the table. Shapes with closed false skip the outward check: a flat shape through the
// origin has no inside, and its dot products would be 0, not above it.
struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    Vec3 min, max;
    bool closed;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// The unit sizes the scene's builders rely on, and faces that point away from the centre, so
// back-face culling never hides a visible side.
TEST_P(PrimitiveMeshTest, FillsItsUnitSizeWithOutwardFaces) {
    const ShapeCase c = GetParam();
    const MeshData mesh = BuildPrimitiveMesh(c.shape);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // The box starts inside out, so the first vertex replaces both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
    }
    // Six differences, one for each side of the box. The mesh must reach each side, not just stay
    // within it.
    for (float d : {lo.x - c.min.x, lo.y - c.min.y, lo.z - c.min.z, hi.x - c.max.x, hi.y - c.max.y,
                    hi.z - c.max.z})
        EXPECT_NEAR(d, 0.0f, 1e-4f);
    if (!c.closed)
        return;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
        // The winding gives this normal its direction. The closed shapes are convex around the
        // origin, so an outward normal has a positive dot product with the triangle's centroid: on
        // the cube's right face both point to positive x.
        const Vec3 n = Vec3::Cross(b - a, d - a);
        const Vec3 centroid = (a + b + d) / 3.0f;
        EXPECT_GT(Vec3::Dot(n, centroid), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
}

// The last argument names each run after its shape. gtest wants these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(
        ShapeCase{"Cube", PrimitiveShape::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{
            "Sphere", PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{
            "Cylinder", PrimitiveShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{
            "Capsule", PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        ShapeCase{"Cone", PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{"Quad", PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
        ShapeCase{"Disc", PrimitiveShape::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
        ShapeCase{"FacetedSphere",
                  PrimitiveShape::FacetedSphere,
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f},
                  true}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

// The ground's disc is seen from above with back faces culled: every triangle must face up, or
// a wedge of ground vanishes; its vertices lie closer near the middle, where it is seen close.
TEST(PrimitiveMeshDiscTest, FacesUpWithItsFinestRingsInTheMiddle) {
    const MeshData mesh = BuildPrimitiveMesh(PrimitiveShape::Disc);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        EXPECT_GT(Vec3::Cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3 << " faces down";
    }
    // Vertices of one ring differ by float error, so their distances are rounded to five decimals.
    // Sorting comes before unique, which drops only neighbouring duplicates.
    std::vector<float> radii;
    for (const MeshVertex& v : mesh.vertices)
        radii.push_back(std::round(v.position.Length() * 1e5f) / 1e5f);
    std::sort(radii.begin(), radii.end());
    radii.erase(std::unique(radii.begin(), radii.end()), radii.end());
    // Keeps the indices below in range.
    ASSERT_GT(radii.size(), 10u);
    // The gap between the second and third radius must be under a tenth of the gap between the
    // last two.
    EXPECT_LT(radii[2] - radii[1], (radii.back() - radii[radii.size() - 2]) / 10);
}

} // namespace
} // namespace engine
