/*
 * Packs shapes into sprite vertices and recycles the lists of a frame. Clear empties the batches
 * but keeps their memory, and NextLayer then hands out the kept layers from the front, growing the
 * vector only when all are in use.
 */
#include "engine/draw/DrawList.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace engine {

namespace {

std::uint32_t Channel(float v) {
    return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f));
}

} // namespace

// Channels are clamped, then rounded to 0..255: 0.5 gives 127.5, which rounds to 128.
std::uint32_t PackColor(Color c) {
    return Channel(c.r) | Channel(c.g) << 8 | Channel(c.b) << 16 | Channel(c.a) << 24;
}

void SpriteBatch::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Color color,
                       SpriteMode mode) {
    const std::uint32_t packed = PackColor(color);
    const float m = static_cast<float>(mode);
    vertices_.push_back({a, uvA, packed, m});
    vertices_.push_back({b, {uvC.x, uvA.y}, packed, m});
    vertices_.push_back({c, uvC, packed, m});
    vertices_.push_back({d, {uvA.x, uvC.y}, packed, m});
}

void SpriteBatch::Quad(const std::array<SpriteVertex, 4>& corners) {
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
}

void SpriteBatch::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 uv, Color color, SpriteMode mode) {
    const std::uint32_t packed = PackColor(color);
    const float m = static_cast<float>(mode);
    vertices_.push_back({a, uv, packed, m});
    vertices_.push_back({b, uv, packed, m});
    vertices_.push_back({c, uv, packed, m});
    // The last corner goes in twice to keep four vertices per shape, which QuadCount's division by
    // 4 relies on.
    vertices_.push_back({c, uv, packed, m});
}

void DrawList::Clear() {
    hasCamera = false;
    for (auto& batch : meshes)
        batch.clear();
    for (auto& batch : fadedMeshes)
        batch.clear();
    shadows.Clear();
    labels.Clear();
    for (int i = 0; i < layerCount; ++i)
        layers[static_cast<std::size_t>(i)].sprites.Clear();
    layerCount = 0;
}

int DrawList::MeshInstanceCount() const {
    int n = 0;
    for (const auto& batch : meshes)
        n += static_cast<int>(batch.size());
    for (const auto& batch : fadedMeshes)
        n += static_cast<int>(batch.size());
    return n;
}

// Use the returned reference before the next call: emplace_back may move the layers and leave it
// dangling.
InterfaceLayer& DrawList::NextLayer() {
    if (static_cast<std::size_t>(layerCount) == layers.size())
        layers.emplace_back();
    InterfaceLayer& layer = layers[static_cast<std::size_t>(layerCount++)];
    layer.sprites.Clear();
    return layer;
}

} // namespace engine
