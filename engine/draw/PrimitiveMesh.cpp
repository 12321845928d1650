#include "engine/draw/PrimitiveMesh.h"

#include "engine/math/MathUtil.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Around cylinders: enough that a pin's rim reads round at the size a phone shows it. Spheres,
// capsules and cones (heads, limbs, crowns, props) are small on screen, and there are many of
// them: they keep fewer, which a software renderer feels. Multiples of 4, so every shape still
// reaches its unit size along x and z.
constexpr int kSides = 32;
constexpr int kSphereSides = 16;
constexpr int kRings = 10; // pole to pole on spheres; even, for the capsule's two halves
constexpr int kFacetSides = 8;
constexpr int kFacetRings = 6; // even: the equator is a ring, so it is as wide as a sphere

class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    std::uint16_t Vertex(Vec3 position, Vec3 normal) {
        mesh_.vertices.push_back({position, normal});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }
    // A triangle wound so that its front faces `outward`.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward) {
        const Vec3 pa = mesh_.vertices[a].position;
        const Vec3 n =
            Vec3::Cross(mesh_.vertices[b].position - pa, mesh_.vertices[c].position - pa);
        if (Vec3::Dot(n, outward) < 0)
            std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A flat quad a-b-c-d around its edge, facing `normal`.
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
        const std::uint16_t ia = Vertex(a, normal), ib = Vertex(b, normal), ic = Vertex(c, normal),
                            id = Vertex(d, normal);
        Triangle(ia, ib, ic, normal);
        Triangle(ia, ic, id, normal);
    }
    // A flat disc of radius r at height y facing up (+1) or down (-1).
    void Cap(float y, float r, float facing, int sides = kSides) {
        const Vec3 normal{0, facing, 0};
        const std::uint16_t centre = Vertex({0, y, 0}, normal);
        std::uint16_t previous = 0;
        for (int i = 0; i <= sides; ++i) {
            const float a = 2 * kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
            const std::uint16_t v = Vertex({std::cos(a) * r, y, std::sin(a) * r}, normal);
            if (i > 0)
                Triangle(centre, previous, v, normal);
            previous = v;
        }
    }
    // The side of a frustum from (y0, r0) to (y1, r1), smooth around, in `sides` faces.
    void Side(float y0, float r0, float y1, float r1, int sides = kSides) {
        const float slope = (r0 - r1) / (y1 - y0); // normal tilts up as the radius shrinks
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            auto normal = [&](float a) {
                return Vec3{std::cos(a), slope, std::sin(a)}.Normalized();
            };
            const Vec3 n0 = normal(a0), n1 = normal(a1);
            const std::uint16_t b0 = Vertex({std::cos(a0) * r0, y0, std::sin(a0) * r0}, n0);
            const std::uint16_t b1 = Vertex({std::cos(a1) * r0, y0, std::sin(a1) * r0}, n1);
            const std::uint16_t t0 = Vertex({std::cos(a0) * r1, y1, std::sin(a0) * r1}, n0);
            const std::uint16_t t1 = Vertex({std::cos(a1) * r1, y1, std::sin(a1) * r1}, n1);
            const float mid = (a0 + a1) * 0.5f;
            const Vec3 out{std::cos(mid), 0, std::sin(mid)};
            if (r0 > 0)
                Triangle(b0, b1, t1, out);
            if (r1 > 0)
                Triangle(b0, t1, t0, out);
            else
                Triangle(b0, b1, t0, out);
        }
    }
    // Rings of a sphere of radius r centred at height cy, from latitude lat0 to lat1 (radians,
    // -pi/2 at the bottom pole), smooth.
    void SphereBand(float cy, float r, float lat0, float lat1, int rings,
                    int sides = kSphereSides) {
        for (int j = 0; j < rings; ++j) {
            const float la =
                lat0 + (lat1 - lat0) * static_cast<float>(j) / static_cast<float>(rings);
            const float lb =
                lat0 + (lat1 - lat0) * static_cast<float>(j + 1) / static_cast<float>(rings);
            for (int i = 0; i < sides; ++i) {
                const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
                const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
                auto point = [&](float lat, float lon) {
                    return Vec3{std::cos(lat) * std::cos(lon), std::sin(lat),
                                std::cos(lat) * std::sin(lon)};
                };
                const Vec3 p00 = point(la, a0), p01 = point(la, a1), p10 = point(lb, a0),
                           p11 = point(lb, a1);
                const Vec3 c{0, cy, 0};
                const std::uint16_t v00 = Vertex(c + p00 * r, p00), v01 = Vertex(c + p01 * r, p01),
                                    v10 = Vertex(c + p10 * r, p10), v11 = Vertex(c + p11 * r, p11);
                const Vec3 out = point((la + lb) * 0.5f, (a0 + a1) * 0.5f);
                if (std::cos(la) > 1e-4f)
                    Triangle(v00, v01, v11, out);
                if (std::cos(lb) > 1e-4f)
                    Triangle(v00, v11, v10, out);
            }
        }
    }

    // A flat disc of radius r facing up, in rings that widen by `growth` each from the centre
    // out: `rings` of them, `sides` around.
    void RingedDisc(float r, int rings, int sides, float growth) {
        const Vec3 up{0, 1, 0};
        const float total = (std::pow(growth, static_cast<float>(rings)) - 1) / (growth - 1);
        std::vector<std::uint16_t> previous, current;
        const std::uint16_t centre = Vertex({0, 0, 0}, up);
        float reach = 0, step = r / total;
        for (int k = 0; k < rings; ++k) {
            reach += step;
            step *= growth;
            current.clear();
            for (int i = 0; i < sides; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
                current.push_back(Vertex({std::cos(a) * reach, 0, std::sin(a) * reach}, up));
            }
            for (int i = 0; i < sides; ++i) {
                const int j = (i + 1) % sides;
                if (k == 0) {
                    Triangle(centre, current[i], current[j], up);
                } else {
                    Triangle(previous[i], current[i], current[j], up);
                    Triangle(previous[i], current[j], previous[j], up);
                }
            }
            std::swap(previous, current);
        }
    }

private:
    MeshData& mesh_;
};

void Cube(Builder& b) {
    const float h = 0.5f;
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    b.FlatQuad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    b.FlatQuad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    b.FlatQuad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    b.FlatQuad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

} // namespace

MeshData BuildPrimitiveMesh(PrimitiveShape shape) {
    MeshData mesh;
    Builder b(mesh);
    switch (shape) {
    case PrimitiveShape::Cube:
        Cube(b);
        break;
    case PrimitiveShape::Sphere:
        b.SphereBand(0, 0.5f, -kPi / 2, kPi / 2, kRings);
        break;
    case PrimitiveShape::Cylinder:
        b.Side(-0.5f, 0.5f, 0.5f, 0.5f);
        b.Cap(0.5f, 0.5f, 1);
        b.Cap(-0.5f, 0.5f, -1);
        break;
    case PrimitiveShape::Capsule:
        // As many sides as its round ends, so they meet without a crack.
        b.Side(-0.5f, 0.5f, 0.5f, 0.5f, kSphereSides);
        b.SphereBand(0.5f, 0.5f, 0, kPi / 2, kRings / 2);
        b.SphereBand(-0.5f, 0.5f, -kPi / 2, 0, kRings / 2);
        break;
    case PrimitiveShape::Cone:
        // Crowns, roofs, leaves and grass: many and small, so as few sides as spheres.
        b.Side(-0.5f, 0.5f, 0.5f, 0, kSphereSides);
        b.Cap(-0.5f, 0.5f, -1, kSphereSides);
        break;
    case PrimitiveShape::Quad: {
        const float h = 0.5f;
        b.FlatQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1});
        b.FlatQuad({h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {0, 0, -1});
        break;
    }
    case PrimitiveShape::FacetedSphere:
        b.SphereBand(0, 0.5f, -kPi / 2, kPi / 2, kFacetRings, kFacetSides);
        break;
    case PrimitiveShape::Disc:
        // At a diameter of 1000, rings about 1.5 apart around the middle and 50 at the rim.
        b.RingedDisc(0.5f, 36, 32, 1.12f);
        break;
    }
    return mesh;
}

} // namespace engine
