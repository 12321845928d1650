/*
 * Turns the current state of a scene into screen boxes and judges them against a rectangle. Read
 * gathers the draw list, then walks the scene again with Labels to learn how many quads each text
 * owns, because the label vertices come as one run with nothing marking where a text ends. Pins
 * and the hero take another path: Meshes projects the corners of their primitives through the same
 * camera matrices. Both paths end in ToPixels, which uses the screen size at that moment, so the
 * rectangle given to Problems must belong to that same size. Problems reads nothing but the stored
 * boxes.
 */
#pragma once

// What one frame of a level shows, read from the draw list: each world label's glyph quads in
// screen pixels (told apart by walking the labels in the order the gathering does), and the
// screen boxes of the level's pins and figures; and the problems of that frame: anything
// outside the safe area, labels touching each other.

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/WorldGather.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/capture/CrownsController.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace game::testing {

// Starts inside out, so the first Add sets all four edges: adding (10, 20) to a fresh box gives x0
// = x1 = 10 and y0 = y1 = 20. A box that got no point keeps x1 < x0, which is how emptiness is
// told, and overlaps nothing.
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::string what;
    void Add(engine::Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The slack widens the rectangle on every side: with slack 1 and a rectangle from 0 to 540, an
    // edge at 541 passes and one at 541.5 does not.
    bool Inside(engine::Rect r, float slack) const {
        return x0 >= r.x - slack && y0 >= r.y - slack && x1 <= r.x + r.width + slack &&
               y1 <= r.y + r.height + slack;
    }
    // Strict comparisons, so boxes that merely share an edge, one ending at 100 and the other
    // starting there, do not overlap.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    std::string Describe() const {
        // Coordinates are cut to whole pixels, so an edge at 541.6 is printed as 541.
        return what + " [" + std::to_string(int(x0)) + ", " + std::to_string(int(y0)) + " .. " +
               std::to_string(int(x1)) + ", " + std::to_string(int(y1)) + "]";
    }
};

// Maps -1..1 to 0..size on each axis, so 0 lands on pixel 270 of a 540 wide screen. The y axis is
// not flipped: larger y is higher up.
inline engine::Vec2 ToPixels(const engine::Mat4& viewProjection, engine::Vec3 world) {
    const engine::Vec3 ndc = viewProjection.TransformPoint(world);
    return {(ndc.x + 1) * 0.5f * static_cast<float>(engine::Screen::Width()),
            (ndc.y + 1) * 0.5f * static_cast<float>(engine::Screen::Height())};
}

// The world labels in gathering order, each with its quad count.
inline void Labels(const engine::Transform& t, const engine::GlyphAtlas& atlas,
                   std::vector<std::pair<const engine::Text*, int>>& out) {
    const engine::SceneObject& object = t.Owner();
    if (!object.ActiveInHierarchy())
        return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const engine::Component* c = object.ComponentAt(i);
        if (!c->IsAlive())
            continue;
        // A canvas ends the walk for its whole subtree, even when disabled, since this test comes
        // before the Enabled one.
        if (typeid(*c) == typeid(engine::Canvas))
            return;
        if (!c->Enabled() || typeid(*c) != typeid(engine::Text))
            continue;
        const auto& text = static_cast<const engine::Text&>(*c);
        if (text.GetText().empty())
            continue;
        std::vector<engine::GlyphQuad> quads;
        // Laid out only to count the quads. The zero rectangle does no harm because the positions
        // are dropped; the real ones come from the draw list.
        engine::LayOutText(atlas, text.Runs(), text.fontSize, text.alignment, {{0, 0}, {0, 0}},
                           false, quads);
        out.emplace_back(&text, static_cast<int>(quads.size()));
    }
    // An object's own texts come before its children's. Read relies on this order to match
    // vertices to texts and to meet a carrying label before its mark.
    for (const engine::Transform* child : t.Children())
        Labels(*child, atlas, out);
}

inline bool Skipped(const engine::SceneObject& object,
                    const std::vector<const engine::SceneObject*>& skip) {
    return std::find(skip.begin(), skip.end(), &object) != skip.end();
}

inline engine::Mat4 Local(const engine::Transform& t) {
    return engine::Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

// Multiplies local matrices up to the root, the parent's on the left, so a point passes through
// the nearest transform first.
inline engine::Mat4 World(const engine::Transform& t) {
    return t.Parent() ? World(*t.Parent()) * Local(t) : Local(t);
}

// The screen box of the meshes under `t` (whose world matrix is `world`), leaving out `skip`'s
// subtrees.
inline void Meshes(const engine::Mat4& viewProjection, const engine::Transform& t,
                   const engine::Mat4& world, const std::vector<const engine::SceneObject*>& skip,
                   Box& box) {
    const engine::SceneObject& object = t.Owner();
    if (!object.ActiveInHierarchy() || Skipped(object, skip))
        return;
    if (const auto* mesh = object.GetComponent<engine::MeshRenderer>(); mesh && mesh->Enabled()) {
        // A capsule is two units tall, so it reaches 1 from its centre where the other shapes
        // reach 0.5. The eight corners enclose the shape, so a rounded one gets a box somewhat
        // larger than its outline.
        const float ends = mesh->shape == engine::PrimitiveShape::Capsule ? 1.0f : 0.5f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-ends, ends})
                for (float z : {-0.5f, 0.5f})
                    box.Add(ToPixels(viewProjection, world.TransformPoint({x, y, z})));
    }
    for (const engine::Transform* child : t.Children())
        Meshes(viewProjection, *child, world * Local(*child), skip, box);
}

struct FrameCheck {
    std::vector<Box> labels;
    std::vector<Box> bodies;
    Box hero;                           // empty without a hero
    std::vector<std::size_t> pinLabels; // which of `labels` are pins' numbers

    static FrameCheck Read(const engine::Scene& scene, const engine::GlyphAtlas& atlas,
                           const LevelLoader& loader) {
        FrameCheck check;
        engine::DrawList list;
        engine::GatherWorld(scene, engine::Camera::Main(), &atlas, list);
        std::vector<std::pair<const engine::Text*, int>> texts;
        for (const engine::Transform* root : scene.Roots())
            Labels(*root, atlas, texts);
        const engine::Mat4 viewProjection = list.projection * list.view;
        const auto& vertices = list.labels.Vertices();
        // Runs on across all texts, four vertices to a quad: a first text of 3 quads takes
        // vertices 0 to 11 and the next starts at 12. One wrong count would shift every later box.
        std::size_t at = 0;
        std::map<const engine::Text*, std::size_t> labelOf;
        for (const auto& [text, count] : texts) {
            Box box;
            box.what = "label \"" + text->GetText() + "\" of " +
                       (text->Owner().GetTransform().Parent()
                            ? text->Owner().GetTransform().Parent()->Owner().Name()
                            : std::string("?"));
            for (int i = 0; i < count * 4 && at < vertices.size(); ++i, ++at)
                box.Add(ToPixels(viewProjection, vertices[at].position));
            // A mark carried by a label (a pin's tick or cross) is part of that label.
            const engine::Transform* holder = text->Owner().GetTransform().Parent();
            const engine::Text* carrier =
                holder ? holder->Owner().GetComponent<engine::Text>() : nullptr;
            // Merging keeps a mark from being reported as overlapping its own label. Two opposite
            // corners are enough to grow the box. A text without a carrier looks up null, which is
            // never a key.
            if (auto it = labelOf.find(carrier); count > 0 && it != labelOf.end()) {
                Box& into = check.labels[it->second];
                into.Add({box.x0, box.y0});
                into.Add({box.x1, box.y1});
                continue;
            }
            if (count > 0) {
                // Taken before the push below, so the size is the index this box is about to get.
                labelOf[text] = check.labels.size();
                const engine::Transform* parent = text->Owner().GetTransform().Parent();
                if (parent && parent->Owner().GetComponent<PinPoint>())
                    check.pinLabels.push_back(check.labels.size());
                check.labels.push_back(box);
            }
        }
        if (at != vertices.size())
            check.labels.push_back({0, 0, -1, -1, "label quads out of step with the labels"});

        for (const engine::Handle<PinPoint>& handle : *loader.CreatedPins) {
            const PinPoint* pin = handle.Get();
            if (!pin || !pin->Owner().ActiveInHierarchy())
                continue;
            // A beaten guard flies off and a crown flies to the hero: no longer the pin's.
            std::vector<const engine::SceneObject*> skip;
            // Crown and Label are left out always, Guard and CastleView only once the pin is
            // conquered; until then they count towards its box.
            for (const char* name : {"Guard", "CastleView", "Crown", "Label"})
                if (const engine::Transform* part = pin->GetTransform().Find(name))
                    if (pin->IfConquered() || std::string(name) == "Label" ||
                        std::string(name) == "Crown")
                        skip.push_back(&part->Owner());
            Box box;
            box.what = "pin " + pin->Owner().Name();
            Meshes(viewProjection, pin->GetTransform(), World(pin->GetTransform()), skip, box);
            check.bodies.push_back(box);
        }
        if (const Hero* hero = HeroController::CurrentHero()) {
            std::vector<const engine::SceneObject*> skip;
            // Crowns the hero holds would otherwise widen the figure's box.
            if (const CrownsController* crowns = hero->CrownsController())
                for (const auto& crown : crowns->Crowns())
                    if (const engine::SceneObject* c = crown.Get())
                        skip.push_back(c);
            Box box;
            box.what = "the hero";
            Meshes(viewProjection, hero->GetTransform(), World(hero->GetTransform()), skip, box);
            // Stored twice: among the bodies for the safe area test, and as the hero for the test
            // against pin numbers.
            check.bodies.push_back(box);
            check.hero = box;
        }
        return check;
    }

    // Problems, each a line; none when the frame reads well.
    std::vector<std::string> Problems(engine::Rect safe) const {
        constexpr float kSlack = 1.0f;
        std::vector<std::string> out;
        for (const Box& b : labels)
            if (!b.Inside(safe, kSlack))
                out.push_back(b.Describe() + " is outside the safe area");
        for (const Box& b : bodies)
            if (b.x1 >= b.x0 && !b.Inside(safe, kSlack))
                out.push_back(b.Describe() + " is outside the safe area");
        // Starting at i + 1 compares each pair once and no label with itself.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                if (labels[i].Overlaps(labels[j]))
                    out.push_back(labels[i].Describe() + " overlaps " + labels[j].Describe());
        // A pin's number never sits on the hero's figure (as an "x2" would while the hero
        // stands on its pin).
        for (std::size_t i : pinLabels)
            if (hero.x1 >= hero.x0 && labels[i].Overlaps(hero))
                out.push_back(labels[i].Describe() + " lies on " + hero.Describe());
        return out;
    }
};

} // namespace game::testing
