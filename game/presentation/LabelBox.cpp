#include "game/presentation/LabelBox.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/draw/WorldGather.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Per em: the widest glyph's advance, and what the first and last glyph's rims add.
constexpr float kAdvance = 0.66f;
constexpr float kEnds = 0.34f;

} // namespace

LabelBox LabelBox::Of(std::string_view text, float emHeight) {
    if (text.empty() || !(emHeight > 0))
        return {};
    return {0.5f * emHeight * (kAdvance * static_cast<float>(text.size()) + kEnds),
            emHeight * HalfHeightEms};
}

LabelBox LabelBox::Of(const engine::Text& text) {
    if (!text.IsActiveAndEnabled())
        return {};
    const engine::Transform& t = text.GetTransform();
    // The label's height scale, as the drawing takes it: its up axis's length.
    const float scale = (t.TransformPoint({0, 1, 0}) - t.Position()).Length();
    return Of(text.GetText(), text.fontSize * engine::kWorldFontScale * scale);
}

ScreenBox ScreenBox::Of(const engine::Camera& camera, engine::Vec3 centre, LabelBox box) {
    if (box.Empty())
        return {};
    const engine::Transform& eye = camera.GetTransform();
    const engine::Vec3 right = eye.Right() * box.halfWidth;
    const engine::Vec3 up = eye.Up() * box.halfHeight;
    ScreenBox out{1e30f, 1e30f, -1e30f, -1e30f, true};
    for (engine::Vec3 corner :
         {centre - right - up, centre + right - up, centre + right + up, centre - right + up}) {
        const engine::Vec3 s = camera.WorldToScreenPoint(corner);
        if (!(s.z > camera.nearClip))
            return {};
        out.x0 = std::min(out.x0, s.x);
        out.y0 = std::min(out.y0, s.y);
        out.x1 = std::max(out.x1, s.x);
        out.y1 = std::max(out.y1, s.y);
    }
    return out;
}

} // namespace game
