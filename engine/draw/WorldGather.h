#pragma once

namespace engine {

class Camera;
class GlyphAtlas;
class Scene;
struct DrawList;

// World units per unit of a world label's fontSize (at the label's scale 1).
inline constexpr float kWorldFontScale = 0.01f;

// Fills the world part of `list` from the active objects of `scene` as `camera` sees them:
// one instance per enabled MeshRenderer and per live particle, a blob per BlobShadow, the
// quads of every world label (a Text not under a Canvas) facing the camera. Canvas subtrees
// are left to GatherInterface. Without a camera nothing of the world is gathered. Without an
// atlas labels are skipped.
void GatherWorld(const Scene& scene, const Camera* camera, const GlyphAtlas* atlas, DrawList& list);

} // namespace engine
