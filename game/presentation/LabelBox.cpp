#include "game/presentation/LabelBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/draw/WorldGather.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

// Per em: the widest glyph's advance, and what the first and last glyph's rims add.
constexpr float kAdvance = 0.66f;
constexpr float kEnds = 0.34f;
// The baked font's line height per em (its lineHeight over its em size).
constexpr float kLineEms = 1.164f;

float HeightScale(const engine::Transform& t) {
    // As the drawing takes it: the up axis's length.
    return (t.TransformPoint({0, 1, 0}) - t.Position()).Length();
}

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
    return Of(text, HeightScale(text.GetTransform()));
}

LabelBox LabelBox::Of(const engine::Text& text, float heightScale) {
    LabelBox box = Of(text.GetText(), text.fontSize * engine::kWorldFontScale * heightScale);
    if (box.Empty())
        return box;
    // A mark the label carries (a pin's tick or cross) is a child label whose first line stands
    // over the number, lifted by the empty lines under it: the box grows to take it in, evenly,
    // as boxes are centred on their label.
    for (const engine::Transform* child : text.GetTransform().Children()) {
        const auto* mark = child->Owner().GetComponent<engine::Text>();
        if (!mark || !mark->Enabled() || !child->Owner().ActiveSelf() || mark->GetText().empty())
            continue;
        const std::string_view all = mark->GetText();
        const std::string_view first = all.substr(0, all.find('\n'));
        const float em =
            mark->fontSize * engine::kWorldFontScale * heightScale * child->LocalScale().y;
        const LabelBox own = Of(first, em);
        const auto breaks = static_cast<float>(std::count(all.begin(), all.end(), '\n'));
        const float top = 0.5f * breaks * kLineEms * em + own.halfHeight;
        box.halfWidth = std::max(box.halfWidth, own.halfWidth);
        box.halfHeight = std::max(box.halfHeight, top);
    }
    return box;
}

} // namespace game
