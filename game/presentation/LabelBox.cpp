#include "game/presentation/LabelBox.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/draw/WorldGather.h"
#include "engine/math/MathUtil.h"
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
    // The label faces the camera, so its box stays a box on screen: its centre's pixel, and
    // pixels per world unit at its depth (the same across and up).
    const engine::Vec3 at = camera.WorldToScreenPoint(centre);
    if (!(at.z > camera.nearClip))
        return {};
    const float halfHeight = std::tan(camera.VerticalFieldOfView() * 0.5f * engine::kDegToRad);
    const float perUnit = static_cast<float>(engine::Screen::Height()) / (2 * at.z * halfHeight);
    const float w = box.halfWidth * perUnit;
    const float h = box.halfHeight * perUnit;
    return {at.x - w, at.y - h, at.x + w, at.y + h, true};
}

} // namespace game
