#include "game/presentation/LevelExtent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/draw/WorldGather.h"
#include "engine/math/Mat4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/presentation/LabelBox.h"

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
          engine::Vec3 up, std::vector<engine::Vec3>& out, PinShape& shape) {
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
            const float em = text->fontSize * engine::kWorldFontScale * ColumnLength(m, 1);
            shape.label = LabelBox::Of(text->GetText(), em);
            shape.labelCentre = m.TransformPoint({}).y;
            AddLabel(out, m.TransformPoint({}), shape.label, right, up);
            continue;
        }
        Walk(*child, m, right, up, out, shape);
    }
}

} // namespace

int LevelExtent::MostScoreDigits(const LevelLoader& loader, int heroScore) {
    double most = std::max(heroScore, 0);
    int multipliers = 1;
    for (const engine::Handle<PinPoint>& handle : *loader.CreatedPins) {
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

std::vector<engine::Vec3> LevelExtent::Points(const LevelLoader& loader, const Hero* hero,
                                              engine::Quat cameraRotation, Keep keep) {
    std::vector<engine::Vec3> out;
    const engine::Vec3 right = cameraRotation * engine::Vec3::Right();
    const engine::Vec3 up = cameraRotation * engine::Vec3::Up();

    // The hero's figure and label, measured once, then stood on every pin.
    float heroHeight = 0, heroLabelLift = 0, heroFeet = 0;
    LabelBox heroLabel;
    if (hero) {
        const engine::Transform& body = hero->GetTransform();
        if (const Character* character = hero->Character())
            heroHeight = character->Height();
        if (const auto* visual = hero->Owner().GetComponent<ScoreVisualOne>())
            if (const engine::Text* text = visual->_text.Get()) {
                heroLabelLift = text->GetTransform().LocalPosition().y;
                const std::string widest(
                    static_cast<std::size_t>(MostScoreDigits(loader, hero->Score)), '8');
                heroLabel = LabelBox::Of(widest, text->fontSize * engine::kWorldFontScale);
            }
        if (const PinPoint* first = loader.GetFirstPin())
            heroFeet = body.Position().y - first->Position().y;
    }

    for (const engine::Handle<PinPoint>& handle : *loader.CreatedPins) {
        const PinPoint* pin = handle.Get();
        if (!pin || !pin->Owner().ActiveSelf())
            continue;
        const engine::Transform& t = pin->GetTransform();
        const engine::Vec3 at = t.Position();
        if (keep == Keep::PinCentres) {
            out.push_back(at);
            continue;
        }
        PinShape shape;
        shape.top = at.y;
        Walk(t, engine::Mat4::TRS(at, t.Rotation(), {1, 1, 1}), right, up, out, shape);
        if (!hero)
            continue;
        // The hero on this pin, wherever on it it stands: its figure, then the labels stacked
        // as a fight stacks them.
        for (float dx : {-HeroReach, 0.0f, HeroReach})
            for (float dz : {-HeroReach, HeroReach}) {
                const engine::Vec3 feet{at.x + dx, at.y + heroFeet, at.z + dz};
                const engine::Vec3 head = feet + engine::Vec3{0, heroHeight, 0};
                for (float sx : {-FigureHalfWidth, FigureHalfWidth}) {
                    out.push_back(feet + engine::Vec3{sx, 0, 0});
                    out.push_back(head + engine::Vec3{sx, 0, 0});
                }
                float top = std::max(shape.top, head.y);
                if (!shape.label.Empty()) {
                    const float gap = GapEms * shape.label.halfHeight / LabelBox::HalfHeightEms;
                    const float labelCentre =
                        std::max(shape.labelCentre, head.y + gap + shape.label.halfHeight);
                    AddLabel(out, {at.x, labelCentre, at.z}, shape.label, right, up);
                    top = std::max(top, labelCentre + shape.label.halfHeight);
                }
                const float heroGap = GapEms * heroLabel.halfHeight / LabelBox::HalfHeightEms;
                const float heroCentre =
                    std::max(feet.y + heroLabelLift, top + heroGap + heroLabel.halfHeight);
                AddLabel(out, {feet.x, feet.y + heroLabelLift, feet.z}, heroLabel, right, up);
                AddLabel(out, {feet.x, heroCentre, feet.z}, heroLabel, right, up);
            }
    }
    return out;
}

} // namespace game
