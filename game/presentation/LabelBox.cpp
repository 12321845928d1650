#include "game/presentation/LabelBox.h"

#include "engine/core/Transform.h"
#include "engine/draw/WorldGather.h"
#include "engine/ui/Text.h"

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

} // namespace game
