#include "game/presentation/LabelStack.h"

#include <algorithm>
#include <vector>

namespace game {

engine::Vec3 ViewPose::Direction(engine::Vec3 world) const {
    const engine::Vec3 local = rotation.Inverse() * (world - position);
    if (!(local.z > nearClip))
        return {0, 0, local.z};
    return {local.x / local.z, local.y / local.z, local.z};
}

ViewBox ViewPose::LabelBoxOf(engine::Vec3 centre, LabelBox box) const {
    ViewBox out;
    if (box.Empty())
        return out;
    const engine::Vec3 d = Direction(centre);
    if (!(d.z > nearClip))
        return out;
    const float w = box.halfWidth / d.z;
    const float h = box.halfHeight / d.z;
    out.Add(d.x - w, d.y - h);
    out.Add(d.x + w, d.y + h);
    return out;
}

namespace {

float Gap(const LabelStack::Label& l) {
    return (l.view.y1 - l.view.y0) / (2 * LabelBox::HalfHeightEms) * LabelStack::GapEms;
}

// Raises `l` straight up the screen (along the camera's up, so its depth and size stay) until
// its bottom is `gap` (and a hair more, so the next test does not find it touching by a
// rounding error) over `top`.
void LiftOver(const ViewPose& pose, LabelStack::Label& l, float top, float gap) {
    const float below = top + gap * 1.05f - l.view.y0;
    const float depth = pose.Direction(l.centre).z;
    if (!(below > 0) || !(depth > pose.nearClip))
        return;
    l.centre += pose.rotation * engine::Vec3::Up() * (below * depth);
    l.view = pose.LabelBoxOf(l.centre, l.box);
    l.lifted = true;
}

// Lifts `l` over every label of `placed` it would touch, the lowest first.
void Clear(const ViewPose& pose, LabelStack::Label& l,
           const std::vector<const LabelStack::Label*>& placed) {
    const float gap = Gap(l);
    for (int round = 0; round < 12; ++round) {
        const LabelStack::Label* hit = nullptr;
        for (const LabelStack::Label* p : placed)
            if (l.view.Overlaps(p->view, gap) && (!hit || p->view.y1 < hit->view.y1))
                hit = p;
        if (!hit)
            return;
        LiftOver(pose, l, hit->view.y1, gap);
    }
}

} // namespace

void LabelStack::Lay(const ViewPose& pose, std::span<Label> pins, const ViewBox& figure,
                     Label* hero) {
    std::vector<Label*> order;
    order.reserve(pins.size());
    for (Label& l : pins) {
        l.view = pose.LabelBoxOf(l.centre, l.box);
        if (l.view.valid)
            order.push_back(&l);
    }
    std::sort(order.begin(), order.end(), [&](const Label* a, const Label* b) {
        return pose.Direction(a->centre).z < pose.Direction(b->centre).z;
    });
    std::vector<const Label*> placed;
    placed.reserve(order.size());
    for (Label* l : order) {
        if (l->view.Overlaps(figure, 0))
            LiftOver(pose, *l, figure.y1, Gap(*l));
        Clear(pose, *l, placed);
        placed.push_back(l);
    }
    if (hero) {
        hero->view = pose.LabelBoxOf(hero->centre, hero->box);
        if (hero->view.valid)
            Clear(pose, *hero, placed);
    }
}

} // namespace game
