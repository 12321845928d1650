#pragma once

namespace engine {

class Button;
class GlyphAtlas;
class Scene;
struct DrawList;

// Fills one interface layer of `list` per enabled canvas of `scene`, in drawing order (the
// lowest sortOrder first, then hierarchy order), in screen pixels: every Image (its fill
// included), Slider (a filled bar and a knob over its rectangle), and Text (laid out in its
// rectangle, rich-text styles applied), each multiplied by the transparency of the groups above
// it. Everything under `pressed` is drawn darker while it is held down. Without an atlas
// texts are skipped.
void GatherInterface(const Scene& scene, const GlyphAtlas* atlas, const Button* pressed,
                     DrawList& list);

} // namespace engine
