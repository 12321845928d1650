#include "game/presentation/LevelExtent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/draw/WorldGather.h"
#include "engine/math/Mat4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/capture/CrownsController.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/presentation/LabelBox.h"
#include "game/presentation/LabelStack.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

struct PinShape {
    float top = 0;         // the highest point of what stands on the pin
    float labelCentre = 0; // height of the pin's label
    LabelBox label;
};

float ColumnLength(const engine::Mat4& m, int column) {
    const float* c = m.m + column * 4;
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// The corners of a unit primitive's box; a capsule's round ends reach one unit out.
void AddBox(std::vector<engine::Vec3>& out, const engine::Mat4& world,
            engine::PrimitiveShape shape) {
    const float ends = shape == engine::PrimitiveShape::Capsule ? 1.0f : 0.5f;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-ends, ends})
            for (float z : {-0.5f, 0.5f})
                out.push_back(world.TransformPoint({x, y, z}));
}

void AddLabel(std::vector<engine::Vec3>& out, engine::Vec3 centre, LabelBox box, engine::Vec3 right,
              engine::Vec3 up) {
    if (box.Empty())
        return;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            out.push_back(centre + right * (sx * box.halfWidth) + up * (sy * box.halfHeight));
}

// The pin's meshes and label as they stand at full size: the pop-in's scale on the pin's own
// node is left out, so a pin measured while it grows is measured grown.
void Walk(const engine::Transform& t, const engine::Mat4& world, engine::Vec3 right,
          engine::Vec3 up, bool withLabel, std::vector<engine::Vec3>& out, PinShape& shape) {
    for (const engine::Transform* child : t.Children()) {
        if (!child->Owner().ActiveSelf())
            continue;
        const engine::Mat4 m =
            world *
            engine::Mat4::TRS(child->LocalPosition(), child->LocalRotation(), child->LocalScale());
        const engine::SceneObject& object = child->Owner();
        if (const auto* mesh = object.GetComponent<engine::MeshRenderer>();
            mesh && mesh->Enabled()) {
            const std::size_t before = out.size();
            AddBox(out, m, mesh->shape);
            for (std::size_t i = before; i < out.size(); ++i)
                shape.top = std::max(shape.top, out[i].y);
        }
        if (const auto* text = object.GetComponent<engine::Text>(); text && text->Enabled()) {
            if (!withLabel)
                continue;
            shape.label = LabelBox::Of(*text, ColumnLength(m, 1));
            shape.labelCentre = m.TransformPoint({}).y;
            AddLabel(out, m.TransformPoint({}), shape.label, right, up);
            continue;
        }
        Walk(*child, m, right, up, withLabel, out, shape);
    }
}

// The highest corner of the hero's meshes over its feet, as it stands now (crowns left out).
float FigureTop(const Hero& hero) {
    std::vector<engine::Vec3> corners;
    std::vector<const engine::SceneObject*> crowns;
    if (const CrownsController* carried = hero.CrownsController())
        for (const engine::Handle<engine::SceneObject>& crown : carried->Crowns())
            crowns.push_back(crown.Get());
    auto walk = [&](auto& self, const engine::Transform& t) -> void {
        if (!t.Owner().ActiveInHierarchy() ||
            std::find(crowns.begin(), crowns.end(), &t.Owner()) != crowns.end())
            return;
        if (const auto* mesh = t.Owner().GetComponent<engine::MeshRenderer>();
            mesh && mesh->Enabled()) {
            const float ends = mesh->shape == engine::PrimitiveShape::Capsule ? 1.0f : 0.5f;
            for (float x : {-0.5f, 0.5f})
                for (float y : {-ends, ends})
                    for (float z : {-0.5f, 0.5f})
                        corners.push_back(t.TransformPoint({x, y, z}));
        }
        for (const engine::Transform* child : t.Children())
            self(self, *child);
    };
    walk(walk, hero.GetTransform());
    float top = 0;
    const float feet = hero.GetTransform().Position().y;
    for (engine::Vec3 c : corners)
        top = std::max(top, c.y - feet);
    return top * LevelExtent::HeroHeadroom;
}

} // namespace

int LevelExtent::MostScoreDigits(const PinList& pins, int heroScore) {
    double most = std::max(heroScore, 0);
    int multipliers = 1;
    for (const engine::Handle<PinPoint>& handle : pins) {
        const PinPoint* pin = handle.Get();
        if (!pin)
            continue;
        if (pin->Type() == PinType::MultX2)
            multipliers *= 2;
        else if (pin->Type() == PinType::MultX3)
            multipliers *= 3;
        else
            most += std::max(pin->Points(), 0);
        multipliers = std::min(multipliers, 1 << 20);
    }
    most = std::min(most * multipliers, 2147483647.0);
    return static_cast<int>(std::to_string(static_cast<long long>(most)).size());
}

std::vector<engine::Vec3> LevelExtent::Points(const PinList& pinList, const PinPoint* standingOn,
                                              float heroFeet, const Hero* hero,
                                              const ViewPose& pose, Keep keep) {
    std::vector<engine::Vec3> out;
    const engine::Vec3 right = pose.rotation * engine::Vec3::Right();
    const engine::Vec3 up = pose.rotation * engine::Vec3::Up();

    // Every pin's meshes and its label where it rests.
    struct Pin {
        engine::Vec3 at;
        PinShape shape;
        engine::Vec3 labelAt;
    };
    std::vector<Pin> pins;
    for (const engine::Handle<PinPoint>& handle : pinList) {
        const PinPoint* pin = handle.Get();
        if (!pin || !pin->Owner().ActiveSelf())
            continue;
        const engine::Transform& t = pin->GetTransform();
        const engine::Vec3 at = t.Position();
        if (keep == Keep::PinCentres) {
            out.push_back(at);
            continue;
        }
        Pin p{at, {}, {}};
        p.shape.top = at.y;
        // The pin the hero stands on is the hero's, or is about to be: its number goes.
        Walk(t, engine::Mat4::TRS(at, t.Rotation(), {1, 1, 1}), right, up, pin != standingOn, out,
             p.shape);
        p.labelAt = {at.x, p.shape.labelCentre, at.z};
        pins.push_back(p);
    }
    if (!hero || keep == Keep::PinCentres)
        return out;

    // The hero's figure and label, measured once.
    float heroHeight = 0, heroLabelLift = 0;
    LabelBox heroLabel;
    if (const Character* character = hero->Character())
        heroHeight = character->Height();
    // The figure as drawn reaches a little over its nominal height (the head's box, an arm
    // raised in a cheer).
    heroHeight = std::max(heroHeight * HeroHeadroom, FigureTop(*hero));
    if (const auto* visual = hero->Owner().GetComponent<ScoreVisualOne>())
        if (const engine::Text* text = visual->_text.Get()) {
            heroLabelLift = text->GetTransform().LocalPosition().y;
            const std::string widest(
                static_cast<std::size_t>(MostScoreDigits(pinList, hero->Score)), '8');
            heroLabel = LabelBox::Of(widest, text->fontSize * engine::kWorldFontScale);
        }

    // The hero anywhere on each pin: its figure, and every label as the label layout would
    // stack them round it (a pin's number over its head, its score over the numbers).
    std::vector<LabelStack::Label> labels;
    for (const Pin& standOn : pins)
        for (int ix = -2; ix <= 2; ++ix)
            for (int iz = -2; iz <= 2; ++iz) {
                // A fine grid: how high the score stacks changes with where the hero stands.
                const float dx = HeroReach * static_cast<float>(ix) / 2;
                const float dz = HeroReach * static_cast<float>(iz) / 2;
                const engine::Vec3 feet{standOn.at.x + dx, standOn.at.y + heroFeet,
                                        standOn.at.z + dz};
                ViewBox figure;
                for (float sx : {-FigureHalfWidth, FigureHalfWidth})
                    for (float sz : {-FigureHalfWidth, FigureHalfWidth})
                        for (float sy : {0.0f, heroHeight}) {
                            const engine::Vec3 corner = feet + engine::Vec3{sx, sy, sz};
                            out.push_back(corner);
                            const engine::Vec3 d = pose.Direction(corner);
                            if (d.z > pose.nearClip)
                                figure.Add(d.x, d.y);
                        }
                labels.clear();
                for (const Pin& p : pins)
                    if (!p.shape.label.Empty())
                        labels.push_back({p.labelAt, p.shape.label, {}, false});
                LabelStack::Label score{
                    feet + engine::Vec3{0, heroLabelLift, 0}, heroLabel, {}, false};
                LabelStack::Lay(pose, labels, figure, heroLabel.Empty() ? nullptr : &score);
                for (const LabelStack::Label& l : labels)
                    if (l.lifted)
                        AddLabel(out, l.centre, l.box, right, up);
                AddLabel(out, score.centre, score.box, right, up);
            }
    return out;
}

} // namespace game
