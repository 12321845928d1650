/*
 * Puts the level's labels where they don't touch on screen, afresh for each draw. Labels moved by
 * the last pass first return to their rest places; then the pins' labels and the hero's are
 * gathered with their boxes, the hero's figure is measured in the view, and LabelStack works out
 * which labels must rise. Lifted labels are written back to their transforms and remembered in
 * moved_ for the next pass. Labels, nodes and feet run in parallel by index, and stalks are pooled
 * objects, switched on and off as the count changes.
 */
#include "game/presentation/LabelLayout.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/capture/CrownsController.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/presentation/LabelBox.h"
#include "game/presentation/LabelStack.h"

#include <algorithm>

namespace game {

namespace {

// The node's world matrix, built down from its root.
engine::Mat4 WorldMatrix(const engine::Transform& t) {
    const engine::Mat4 local =
        engine::Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? WorldMatrix(*t.Parent()) * local : local;
}

// Grows `box` by the corners of every mesh under `t` (its unit shape's box), leaving out the
// crowns the hero carries: the figure as drawn, in whatever pose it strikes.
void AddMeshes(const ViewPose& pose, const engine::Transform& t, const engine::Mat4& world,
               const Hero& hero, ViewBox& box) {
    const engine::SceneObject& object = t.Owner();
    if (!object.ActiveInHierarchy())
        return;
    // Returning here also skips whatever hangs under a crown.
    if (const CrownsController* crowns = hero.CrownsController())
        for (const engine::Handle<engine::SceneObject>& crown : crowns->Crowns())
            if (crown.Get() == &object)
                return;
    if (const auto* mesh = object.GetComponent<engine::MeshRenderer>(); mesh && mesh->Enabled()) {
        // Half the shape's height before scaling: a capsule spans -1 to 1, the other shapes -0.5
        // to 0.5.
        const float ends = mesh->shape == engine::PrimitiveShape::Capsule ? 1.0f : 0.5f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-ends, ends})
                for (float z : {-0.5f, 0.5f}) {
                    const engine::Vec3 d = pose.Direction(world.TransformPoint({x, y, z}));
                    // Direction gives x and y as 0 for a point not in front of the camera, so
                    // adding it would stretch the box to the middle of the view.
                    if (d.z > pose.nearClip)
                        box.Add(d.x, d.y);
                }
    }
    for (const engine::Transform* child : t.Children())
        AddMeshes(pose, *child,
                  world * engine::Mat4::TRS(child->LocalPosition(), child->LocalRotation(),
                                            child->LocalScale()),
                  hero, box);
}

// The hero's figure in the view. Measured part by part only when some label comes near the
// rough box round it, which most frames do not.
ViewBox FigureBox(const ViewPose& pose, const Hero& hero,
                  const std::vector<LabelStack::Label>& labels) {
    const Character* character = hero.Character();
    // Without a character the height is 0, so the rough box is empty, overlaps nothing and is
    // returned as it is. With a height of 2 it is centred 1 above the hero's position and reaches
    // 1 to each side and 1.5 up and down.
    const float h = character ? character->Height() : 0.0f;
    const ViewBox rough = pose.LabelBoxOf(
        hero.GetTransform().Position() + engine::Vec3{0, h * 0.5f, 0}, {h * 0.5f, h * 0.75f});
    const bool near = std::any_of(labels.begin(), labels.end(), [&](const LabelStack::Label& l) {
        return pose.LabelBoxOf(l.centre, l.box).Overlaps(rough, 0);
    });
    // No pin label touches the rough box, so Lay, testing the same boxes with the same zero gap,
    // lifts none over it.
    if (!near)
        return rough;
    ViewBox box;
    AddMeshes(pose, hero.GetTransform(), WorldMatrix(hero.GetTransform()), hero, box);
    return box;
}

} // namespace

void LabelLayout::OnDestroyed() {
    PutBack();
}

void LabelLayout::PutBack() {
    // A label destroyed since then yields null and is skipped. The rest place is local, so a label
    // whose parent has moved still returns to its spot on that parent.
    for (const Moved& m : moved_)
        if (engine::Transform* t = m.label.Get())
            t->SetLocalPosition(m.restLocal);
    moved_.clear();
}

void LabelLayout::OnDraw() {
    // This must come before any position is read: otherwise a lifted place would be taken for the
    // rest place and lifts would add up from frame to frame. Coming before the early returns, it
    // also brings labels home when there is nothing to lay out.
    PutBack();
    const engine::Camera* camera = engine::Camera::Main();
    const LevelLoader* loader = _loader.Get();
    if (!camera || !loader)
        return HideStalksFrom(0);
    const engine::Transform& eye = camera->GetTransform();
    const ViewPose pose{eye.Position(), eye.Rotation(), camera->nearClip};

    std::vector<LabelStack::Label>& labels = labels_;
    std::vector<engine::Transform*>& nodes = nodes_;
    labels.clear();
    nodes.clear();
    // Returns whether the label was taken, so the caller adds a foot only for a label that was,
    // and feet stays in step with labels.
    auto add = [&](const engine::Text* text, std::vector<LabelStack::Label>& into,
                   std::vector<engine::Transform*>& at) {
        if (!text || !text->IsActiveAndEnabled() || text->GetText().empty())
            return false;
        engine::Transform& t = text->Owner().GetTransform();
        into.push_back({t.Position(), LabelBox::Of(*text), {}, false});
        at.push_back(&t);
        return true;
    };
    std::vector<engine::Vec3>& feet = feet_;
    feet.clear();
    for (const engine::Handle<PinPoint>& handle : *loader->CreatedPins)
        if (const PinPoint* pin = handle.Get())
            if (add(pin->_text.Get(), labels, nodes))
                feet.push_back(pin->GetTransform().Position());

    // Kept apart from the pins' labels because Lay places the hero's last, over the others.
    std::vector<LabelStack::Label> heroLabel;
    std::vector<engine::Transform*> heroNode;
    ViewBox figure;
    const Hero* hero = HeroController::CurrentHero();
    if (hero && hero->IsActiveAndEnabled()) {
        if (const auto* visual = hero->Owner().GetComponent<ScoreVisualOne>())
            add(visual->_text.Get(), heroLabel, heroNode);
        // Needs the pins' labels already gathered, since they decide how closely the figure is
        // measured.
        figure = FigureBox(pose, *hero, labels);
    }
    if (labels.empty() && heroLabel.empty())
        return HideStalksFrom(0);
    // Lay sorts pointers, not the labels themselves, so labels[i] still belongs to nodes[i] and
    // feet[i] afterwards.
    LabelStack::Lay(pose, labels, figure, heroLabel.empty() ? nullptr : &heroLabel.front());

    // Counts up only when a stalk is wanted, so the stalks in use fill the pool from 0 without
    // gaps.
    std::size_t stalks = 0;
    // A pin's stalk stands on the pin (its foot hidden in the body), the hero's on its place.
    auto apply = [&](const LabelStack::Label& l, engine::Transform* t, const engine::Vec3* foot) {
        if (!l.lifted)
            return;
        // Both the world and the local rest place must be read before SetPosition overwrites them.
        const engine::Vec3 rest = t->Position();
        moved_.push_back({t, t->LocalPosition()});
        t->SetPosition(l.centre);
        // Nudged by less than its own height it still sits by its place: no stalk.
        if (engine::Vec3::Distance(rest, l.centre) > 2 * l.box.halfHeight)
            Stalk(stalks++, foot ? *foot : rest, l.centre, l.box.halfHeight, eye.Rotation());
    };
    for (std::size_t i = 0; i < labels.size(); ++i)
        apply(labels[i], nodes[i], &feet[i]);
    if (!heroLabel.empty())
        apply(heroLabel.front(), heroNode.front(), nullptr);
    HideStalksFrom(stalks);
}

void LabelLayout::Stalk(std::size_t index, engine::Vec3 foot, engine::Vec3 lifted, float halfHeight,
                        engine::Quat facing) {
    if (!_stalkMaterial)
        return;
    // Indices come in order from 0 each frame, so the pool is never more than one short.
    if (index >= stalks_.size()) {
        engine::SceneObject* stalk = GetScene().CreateObject("Stalk", &GetTransform());
        auto* mesh = stalk->AddComponent<engine::MeshRenderer>();
        mesh->shape = engine::PrimitiveShape::Cylinder;
        mesh->SetMaterial(_stalkMaterial);
        stalks_.emplace_back(stalk);
    }
    engine::SceneObject* stalk = stalks_[index].Get();
    if (!stalk)
        return;
    // From its foot to the bottom of the lifted label.
    const engine::Vec3 top = lifted - facing * engine::Vec3::Up() * halfHeight;
    const engine::Vec3 along = top - foot;
    const float length = along.Length();
    // Foot and top coincide: there is no direction to point along, and the division below would be
    // by zero.
    if (!(length > 0))
        return;
    engine::Transform& t = stalk->GetTransform();
    // The cylinder is centred on its origin and one unit tall, so it sits halfway and takes the
    // length as its y scale: from height 0 to 3, its middle is at 1.5 and its scale 3. That scale
    // is local, so it equals the world length only under an unscaled parent.
    t.SetPositionAndRotation((foot + top) * 0.5f,
                             engine::Quat::FromToRotation(engine::Vec3::Up(), along / length));
    t.SetLocalScale({_stalkWidth, length, _stalkWidth});
    if (!stalk->ActiveSelf())
        stalk->SetActive(true);
}

void LabelLayout::HideStalksFrom(std::size_t index) {
    // Stalks are switched off rather than destroyed, ready for reuse. Index 0 hides them all; an
    // index at or past the pool's size does nothing.
    for (std::size_t i = index; i < stalks_.size(); ++i)
        if (engine::SceneObject* stalk = stalks_[i].Get(); stalk && stalk->ActiveSelf())
            stalk->SetActive(false);
}

} // namespace game
