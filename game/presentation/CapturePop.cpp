/*
 * Swells the meshes of a captured pin and brings them back to rest. A capture that fresh_ accepts
 * goes to Pop, which keeps a Part with the rest pose for each node. OnFrame advances the parts and
 * has Put work out each pose from that rest, not from the last frame's pose, so errors do not
 * build up. A part leaves the list when its time is up or its node is gone.
 */
#include "game/presentation/CapturePop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Scheduler.h"
#include "game/core/EventsManager.h"
#include "game/level/PinPoint.h"
#include "game/presentation/CaptureLook.h"
#include "game/presentation/Punch.h"

#include <algorithm>

namespace game {

namespace {

// The platform rises by this share of its widening, so it swells rather than flattens.
constexpr float kRiseShare = 0.4f;

} // namespace

void CapturePop::OnCreated() {
    EventsManager::OnAttackPoint.Subscribe(this, &CapturePop::OnAttackPoint);
    EventsManager::OnPointCaptured.Subscribe(this, &CapturePop::OnPointCaptured);
}

void CapturePop::OnDestroyed() {
    EventsManager::OnAttackPoint.Unsubscribe(this, &CapturePop::OnAttackPoint);
    EventsManager::OnPointCaptured.Unsubscribe(this, &CapturePop::OnPointCaptured);
    // A pop cut short would leave its nodes swollen, so they go back to rest before the list is
    // dropped.
    for (const Part& part : parts_)
        Put(part, 0);
    parts_.clear();
}

void CapturePop::OnAttackPoint(PinPoint*, PinPoint* pin) {
    fresh_.Attacked(pin);
}

void CapturePop::OnPointCaptured(PinPoint* pin, bool ifCaptured) {
    if (fresh_.Captured(pin, ifCaptured))
        Pop(*pin);
}

void CapturePop::Pop(PinPoint& pin) {
    const CaptureLook look = CaptureLook::For(pin.Type());
    if (!(look.popAmount > 0) || !(look.popTime > 0))
        return;
    // The pin's own meshes: its direct children that draw (the crown aside, which leaves for
    // the hero's stack), and its body wherever the template put it.
    std::vector<engine::Transform*> nodes;
    const engine::SceneObject* crown = pin._crownObject.Get();
    for (engine::Transform* child : pin.GetTransform().Children())
        if (&child->Owner() != crown && child->Owner().GetComponent<engine::MeshRenderer>())
            nodes.push_back(child);
    if (const engine::MeshRenderer* body = pin._mesh.Get()) {
        engine::Transform* node = &body->Owner().GetTransform();
        // A body already listed needs no second entry, and one directly under a listed node
        // inherits that node's scale: listing it too would swell it twice.
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end() &&
            std::find(nodes.begin(), nodes.end(), node->Parent()) == nodes.end())
            nodes.push_back(node);
    }
    for (engine::Transform* node : nodes) {
        auto running = std::find_if(parts_.begin(), parts_.end(),
                                    [node](const Part& p) { return p.node.Get() == node; });
        // Only a node not yet popping has its rest recorded. One in mid-pop stands swollen, and
        // taking that pose as its rest would leave it the wrong size for good.
        if (running == parts_.end()) {
            parts_.push_back({node, &pin, node->LocalPosition(), node->LocalScale()});
            running = parts_.end() - 1;
        }
        running->amount = look.popAmount;
        running->duration = look.popTime;
        running->time = 0;
    }
}

bool CapturePop::IfPopping(const PinPoint& pin) const {
    // A part whose node is gone stays listed until the next OnFrame, so the node is checked as
    // well as the pin.
    return std::any_of(parts_.begin(), parts_.end(),
                       [&pin](const Part& p) { return p.node && p.pin.Get() == &pin; });
}

void CapturePop::Put(const Part& part, float swell) {
    engine::Transform* node = part.node.Get();
    if (!node)
        return;
    if (swell == 0) {
        node->SetLocalPosition(part.restPosition);
        node->SetLocalScale(part.restScale);
        return;
    }
    // A swell of 0.18 makes the part 1.18 times as wide and 1 + 0.18 * 0.4 = 1.072 times as high.
    const float wide = 1 + swell;
    const float high = 1 + swell * kRiseShare;
    // Offsets grow by the same factors as sizes, so parts set apart from the base keep their
    // arrangement as they swell.
    node->SetLocalPosition(
        {part.restPosition.x * wide, part.restPosition.y * high, part.restPosition.z * wide});
    node->SetLocalScale(
        {part.restScale.x * wide, part.restScale.y * high, part.restScale.z * wide});
}

void CapturePop::OnFrame() {
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    const float dt = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    for (Part& part : parts_) {
        part.time += dt;
        // Pop turns away a look whose time is not positive, so the divisor is above zero.
        const float u = part.time / part.duration;
        Put(part, u >= 1 ? 0.0f : part.amount * Punch(u));
    }
    // Erased only after the loop, whose last Put has already set a finished part back to its rest.
    std::erase_if(parts_, [](const Part& p) { return !p.node || p.time >= p.duration; });
}

} // namespace game
