#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/PrimitiveShape.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int kPrimitiveShapeCount = 8;

// One solid to draw: its world matrix (column-major) and colour. Laid out as the instance
// buffer wants it, so a batch goes to the graphics API as it is.
struct MeshInstance {
    float model[16];
    float color[4];
};

// The rim of an outlined glyph, blended over whatever is behind it.
inline constexpr Color kOutlineColor{0.07f, 0.07f, 0.1f, 0.9f};

// How a sprite vertex is shaded.
enum class SpriteMode : std::uint8_t {
    Solid = 0,    // the vertex colour
    Glyph = 1,    // the vertex colour where the font's distance field is inside
    Outlined = 2, // a glyph with a dark rim, for labels over a busy world
    Blob = 3,     // a soft round spot: uv runs over -1..1 across it
    Disc = 4,     // a crisp round knob: uv as for Blob
};

// A corner of a textured, coloured quad in the world or on the screen.
struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t color; // RGBA, 8 bits each, red in the lowest byte
    float mode;
};

std::uint32_t PackColor(Color c);

// Quads as four corners each (counter-clockwise from the bottom-left); a triangle repeats its
// last corner.
class SpriteBatch {
public:
    void Clear() { vertices_.clear(); }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Color color, SpriteMode mode);
    void Quad(const std::array<SpriteVertex, 4>& corners);
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 uv, Color color, SpriteMode mode);
    int QuadCount() const { return static_cast<int>(vertices_.size() / 4); }
    const std::vector<SpriteVertex>& Vertices() const { return vertices_; }

private:
    std::vector<SpriteVertex> vertices_;
};

// A canvas's quads, drawn in order over the world.
struct InterfaceLayer {
    SpriteBatch sprites;
};

// Everything one frame draws, gathered from the scene without the graphics API, so what is
// drawn can be tested headless. Kept between frames: clearing keeps the memory.
struct DrawList {
    bool hasCamera = false;
    Mat4 view{};
    Mat4 projection{};
    Vec3 cameraPosition{};
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};

    // The look of the scene (RenderSettings or its defaults).
    Color skyTop{}, skyHorizon{}, lightColor{}, ambientSky{}, ambientGround{};
    Vec3 lightDirection{0, -1, 0};
    float fogStart = 0, fogEnd = 0;
    float groundHeight = 0;
    Color groundPatchLight{}, groundPatchDark{};
    float groundPatchSize = 1, groundPatchStrength = 0;
    float skyGradientDegrees = 35;

    std::array<std::vector<MeshInstance>, kPrimitiveShapeCount> meshes;
    // Solids under an Opacity below 1, their alpha in colour[3]: blended over the rest.
    std::array<std::vector<MeshInstance>, kPrimitiveShapeCount> fadedMeshes;
    SpriteBatch shadows; // on the ground, blended over it
    SpriteBatch labels;  // world texts, drawn over the world
    std::vector<InterfaceLayer> layers;
    int layerCount = 0; // layers in use this frame (the rest keep their memory)

    void Clear();
    int MeshInstanceCount() const;
    InterfaceLayer& NextLayer();
};

} // namespace engine
