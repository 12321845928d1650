/*
 * Turns the canvases of a scene into sprite quads, one layer per canvas. GatherInterface starts a
 * walk at each canvas's transform, and Visit goes down the hierarchy depth first, handing each
 * child the frame, alpha and tint worked out from its ancestors. Parents are appended before
 * children, and within one object the image comes first, then the slider, then the text, so later
 * shapes cover earlier ones. Glyphs pass through a scratch buffer shared by the walks of a thread.
 */
#include "engine/draw/InterfaceGather.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/DrawList.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

// One buffer per thread; its contents last only until the next text is laid out.
std::vector<GlyphQuad>& GlyphScratch() {
    static thread_local std::vector<GlyphQuad> quads;
    return quads;
}

// A held button dims, so a finger sees it took the press.
constexpr float kPressedTint = 0.78f;
// The slider's look over its track: the filled part and the knob.
constexpr Color kSliderFill{1.0f, 0.78f, 0.25f, 1};
constexpr Color kSliderKnob{1, 1, 1, 1};

Color Tinted(Color c, float alpha, float tint) {
    return {c.r * tint, c.g * tint, c.b * tint, c.a * alpha};
}

class InterfaceWalk {
public:
    InterfaceWalk(const GlyphAtlas* atlas, const Button* pressed, SpriteBatch& out)
        : atlas_(atlas), pressed_(pressed), out_(out) {}

    // Alpha and tint are passed by value, so what an object changes reaches its own subtree but
    // not its siblings. Each early return drops the whole subtree.
    void Visit(const Transform& t, const LayoutFrame& parent, float alpha, float tint,
               bool isRoot) {
        const SceneObject& object = t.Owner();
        if (!object.ActiveInHierarchy())
            return;
        LayoutFrame frame = parent;
        const Image* image = nullptr;
        const Text* text = nullptr;
        const Slider* slider = nullptr;
        for (std::size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
            const Component* c = object.ComponentAt(i);
            if (!c->IsAlive())
                continue;
            // typeid matches the exact class: a class derived from Image would not be recognised
            // here.
            const std::type_info& type = typeid(*c);
            // A nested canvas is a layer of its own (none while it is switched off), as the
            // layout and the pointer dispatch see it.
            if (type == typeid(Canvas) && !isRoot)
                return;
            // This test must stay below the canvas test, or a switched-off nested canvas would
            // have its children drawn into the outer layer.
            if (!c->Enabled())
                continue;
            if (type == typeid(UiRect) && !isRoot)
                frame = parent.Child(static_cast<const UiRect&>(*c), t);
            else if (type == typeid(GroupTransparency))
                alpha *= Clamp01(static_cast<const GroupTransparency&>(*c).alpha);
            else if (type == typeid(Image))
                image = static_cast<const Image*>(c);
            else if (type == typeid(Text))
                text = static_cast<const Text*>(c);
            else if (type == typeid(Slider))
                slider = static_cast<const Slider*>(c);
            else if (c == pressed_)
                tint *= kPressedTint;
        }
        // Alpha only shrinks on the way down, so no child could be visible either. The negated
        // form also stops on NaN.
        if (!(alpha > 0.001f))
            return;
        // Drawing waits for the end of the loop because a later component can still change the
        // frame, alpha or tint.
        if (image)
            DrawImage(*image, frame, alpha, tint);
        if (slider)
            DrawSlider(*slider, frame, alpha, tint);
        if (text)
            DrawText(*text, frame, alpha, tint);
        for (const Transform* child : t.Children())
            Visit(*child, frame, alpha, tint, false);
    }

private:
    // This method's name hides the rectangle type inside the class, hence engine::Rect in the
    // signatures.
    void Rect(const engine::Rect& r, Color color) {
        out_.Quad({r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0},
                  {r.x, r.y + r.height, 0}, Solid(), Solid(), color, SpriteMode::Solid);
    }

    // A rectangle with quarter circles for corners: three bands and four fans.
    void RoundedRect(const engine::Rect& r, float radius, Color color) {
        // The radius is held to half the shorter side: a 100 x 20 bar asking for 15 gets 10, so
        // its ends become half circles.
        const float k = std::min(radius, std::min(r.width, r.height) * 0.5f);
        // The bands and corner fans meet without overlapping, so a translucent colour is not
        // blended twice.
        Rect({r.x + k, r.y, r.width - 2 * k, r.height}, color);
        Rect({r.x, r.y + k, k, r.height - 2 * k}, color);
        Rect({r.x + r.width - k, r.y + k, k, r.height - 2 * k}, color);
        constexpr int kSteps = 6;
        constexpr float kQuarter = 0.5f * std::numbers::pi_v<float>;
        // The order follows the start angles: corner 0 sweeps 0 to 90 degrees, so it has to be the
        // one at the largest x and y.
        const Vec2 centres[4] = {{r.x + r.width - k, r.y + r.height - k},
                                 {r.x + k, r.y + r.height - k},
                                 {r.x + k, r.y + k},
                                 {r.x + r.width - k, r.y + k}};
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 c = centres[corner];
            const float start = kQuarter * static_cast<float>(corner);
            Vec3 previous{c.x + k * std::cos(start), c.y + k * std::sin(start), 0};
            for (int i = 1; i <= kSteps; ++i) {
                const float a = start + kQuarter * static_cast<float>(i) / kSteps;
                const Vec3 next{c.x + k * std::cos(a), c.y + k * std::sin(a), 0};
                out_.Triangle({c.x, c.y, 0}, previous, next, Solid(), color, SpriteMode::Solid);
                previous = next;
            }
        }
    }

    // Shapes are still emitted without an atlas, with a default uv; only text needs the glyphs.
    Vec2 Solid() const { return atlas_ ? atlas_->SolidUv() : Vec2{}; }

    void DrawImage(const Image& image, const LayoutFrame& frame, float alpha, float tint) {
        const engine::Rect full = frame.ScreenRect();
        if (full.Empty())
            return;
        const Color color = Tinted(image.color, alpha, tint);
        if (image.fillMethod != Image::FillMethod::Radial360) {
            // The fill is cut before the corners are rounded, so a partly filled bar is rounded at
            // its moving end too.
            const engine::Rect filled = image.FilledRect(full);
            if (filled.Empty())
                return;
            // The smaller axis scale sets the radius: 12 at a scale of 2 x 1.5 gives 18 pixels. At
            // half a pixel or less a plain quad does.
            const float radius = image.cornerRadius * std::min(frame.scale.x, frame.scale.y);
            if (radius > 0.5f)
                RoundedRect(filled, radius, color);
            else
                Rect(filled, color);
            return;
        }
        Radial(image, full, color);
    }

    // The clockwise (or not) wedge from the fill origin, cut out of the rectangle as a fan of
    // triangles from its centre, one per eighth of a turn or less.
    void Radial(const Image& image, const engine::Rect& r, Color color) {
        const float amount = image.FillAmount();
        if (!(amount > 0))
            return;
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        // Start angles (counter-clockwise from +x) of the origins: bottom, right, top, left.
        static constexpr float kStart[4] = {-0.25f, 0, 0.25f, 0.5f};
        // An origin outside 0..3 falls back to the bottom.
        const int origin = image.fillOrigin >= 0 && image.fillOrigin < 4 ? image.fillOrigin : 0;
        const float start = kStart[origin] * kTurn;
        // A quarter fill clockwise from the bottom starts at -90 degrees and sweeps to -180,
        // covering the lower left.
        const float sweep = amount * kTurn * (image.fillClockwise ? -1.0f : 1.0f);
        const Vec2 c = r.Center();
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        // A point on the rectangle's edge in direction a.
        auto edge = [&](float a) {
            // The ray meets the nearer of a vertical and a horizontal side. With half sizes 50 and
            // 20 at 45 degrees the distances are about 70.7 and 28.3, so it ends 20 across and 20
            // up. A ray almost parallel to a side gets a huge distance instead of a division by
            // nearly zero.
            const float dx = std::cos(a), dy = std::sin(a);
            const float sx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
            const float sy = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
            const float s = std::min(sx, sy);
            return Vec3{c.x + dx * s, c.y + dy * s, 0};
        };
        // The step count grows with the fill: 0.3 gives ceil(9.6) = 10 triangles, a full turn 32.
        const int steps = std::max(1, static_cast<int>(std::ceil(amount * 32)));
        Vec3 previous = edge(start);
        for (int i = 1; i <= steps; ++i) {
            const Vec3 next =
                edge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
            out_.Triangle({c.x, c.y, 0}, previous, next, Solid(), color, SpriteMode::Solid);
            previous = next;
        }
    }

    // The knob sits at the moving end of the fill. Each direction overwrites one knob coordinate,
    // and the other stays on the track's centre line.
    void DrawSlider(const Slider& slider, const LayoutFrame& frame, float alpha, float tint) {
        const engine::Rect r = frame.ScreenRect();
        if (r.Empty())
            return;
        const float v = Clamp01(slider.NormalizedValue());
        engine::Rect fill = r;
        Vec2 knob = r.Center();
        switch (slider.direction) {
        case Slider::Direction::LeftToRight:
            fill.width = r.width * v;
            knob.x = r.x + fill.width;
            break;
        case Slider::Direction::RightToLeft:
            fill.width = r.width * v;
            // The fill stays against the right edge: for a track at x 100, 200 wide, a value of
            // 0.25 gives a width of 50 starting at 250.
            fill.x = r.x + r.width - fill.width;
            knob.x = fill.x;
            break;
        case Slider::Direction::BottomToTop:
            fill.height = r.height * v;
            knob.y = r.y + fill.height;
            break;
        case Slider::Direction::TopToBottom:
            fill.height = r.height * v;
            fill.y = r.y + r.height - fill.height;
            knob.y = fill.y;
            break;
        }
        // At value 0 there is no fill, yet the knob is still drawn.
        if (!fill.Empty())
            RoundedRect(fill, std::min(fill.width, fill.height) * 0.5f,
                        Tinted(kSliderFill, alpha, tint));
        // This is half the knob's size: a track 20 high gets a knob 36 across, standing out 8 on
        // both sides.
        const float k = std::min(r.width, r.height) * 0.9f;
        out_.Quad({knob.x - k, knob.y - k, 0}, {knob.x + k, knob.y - k, 0},
                  {knob.x + k, knob.y + k, 0}, {knob.x - k, knob.y + k, 0}, {-1, -1}, {1, 1},
                  Tinted(kSliderKnob, alpha, tint), SpriteMode::Disc);
    }

    void DrawText(const Text& text, const LayoutFrame& frame, float alpha, float tint) {
        if (!atlas_ || text.GetText().empty() || !frame.placed)
            return;
        quads_.clear();
        // Layout runs in the frame's local units; only the finished corners are scaled and moved
        // to pixels, so the text grows with the frame's scale.
        const engine::Rect& box = frame.local;
        LayOutText(*atlas_, text.Runs(), text.fontSize, text.alignment,
                   TextBox{box.Min(), box.Max()}, true, quads_);
        auto at = [&](float x, float y) {
            return Vec3{frame.origin.x + frame.scale.x * x, frame.origin.y + frame.scale.y * y, 0};
        };
        const SpriteMode mode = text.outline ? SpriteMode::Outlined : SpriteMode::Glyph;
        for (const GlyphQuad& q : quads_) {
            // Only the top corners shift, which slants the glyph: a shear of 0.2 on a height of 30
            // moves them by 6.
            const float shear = q.italicShear * (q.max.y - q.min.y);
            // The v coordinate runs against y, so the bottom corners take uvMax.y and the top ones
            // uvMin.y.
            out_.Quad(at(q.min.x, q.min.y), at(q.max.x, q.min.y), at(q.max.x + shear, q.max.y),
                      at(q.min.x + shear, q.max.y), {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y},
                      Tinted(q.color, alpha, tint), mode);
        }
    }

    const GlyphAtlas* atlas_;
    const Button* pressed_;
    SpriteBatch& out_;
    // Kept across frames: laying out the texts of a frame allocates nothing once it has grown.
    std::vector<GlyphQuad>& quads_ = GlyphScratch();
};

} // namespace

// Layers are added after those already in the list, so a new frame needs DrawList::Clear first.
void GatherInterface(const Scene& scene, const GlyphAtlas* atlas, const Button* pressed,
                     DrawList& list) {
    static thread_local std::vector<Canvas*> canvases;
    Canvas::CollectInDrawOrder(scene, canvases);
    for (const Canvas* canvas : canvases) {
        InterfaceLayer& layer = list.NextLayer();
        InterfaceWalk walk(atlas, pressed, layer.sprites);
        // As the root, the canvas does not end its own walk, and its UiRect is ignored because
        // ForCanvas has already supplied the frame.
        walk.Visit(canvas->GetTransform(), LayoutFrame::ForCanvas(*canvas), 1, 1, true);
    }
}

} // namespace engine
