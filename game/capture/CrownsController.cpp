/*
 * Keeps a stack of crowns as an ordered list of weak handles, where the index of a crown fixes its
 * slot along an axis that moves with the start point. The stack is built from the saved count,
 * grows by crowns that fly in from a pin, and ends either as loose physics bodies or as score.
 * Both endings first stop any flight, then empty the list at once while the crowns themselves live
 * on for a while. Adding and dropping do not write the saved count here; conversion lowers it
 * crown by crown.
 */
#include "game/capture/CrownsController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameSave.h"
#include "game/level/PinPoint.h"
#include "game/util/Helper.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace game {

namespace {

constexpr float kHomingTime = 0.2f;
constexpr float kShrinkTime = 0.3f;
constexpr int kConvertParticles = 60;
constexpr float kFreeLifetime = 4.0f;

// A crown taken off the stack must not be pulled back onto it by a flight still under way.
void StopFlight(engine::SceneObject& crown) {
    if (engine::TweenManager* manager = engine::TweenManager::Current())
        manager->KillOf(crown);
}

} // namespace

// Slots run along the start point's own forward axis, not world up: with a shift of 0.25, slot 4
// lies one unit from the start point.
engine::Vec3 CrownsController::TargetPos(int i) const {
    if (!_startPoint)
        return {};
    return _startPoint->Position() + _startPoint->Forward() * _shift * static_cast<float>(i);
}

// The end of the jump: above the pin at the height of slot i, using world up because the start
// point may still be elsewhere. The homing phase covers the remaining gap.
engine::Vec3 CrownsController::TargetPosApproximate(int i, engine::Vec3 pinPos) const {
    const float baseY = _startPoint ? _startPoint->Position().y : 0.0f;
    return engine::Vec3{pinPos.x, baseY, pinPos.z} +
           engine::Vec3::Up() * _shift * static_cast<float>(i);
}

// Appends to the list without clearing it, so it expects an empty stack. A saved count of zero
// builds nothing.
void CrownsController::Init() {
    if (!_crownPrefab)
        return;
    const int saved = GameSave::Crowns();
    for (int i = 0; i < saved; ++i) {
        engine::SceneObject* crown = _crownPrefab->Instantiate(_container.Get());
        if (!crown)
            return;
        crown->GetTransform().SetPosition(TargetPos(i));
        crown->SetActive(true);
        _crowns.emplace_back(crown);
    }
}

void CrownsController::Free() {
    for (const auto& handle : _crowns) {
        engine::SceneObject* crown = handle.Get();
        if (!crown)
            continue;
        // Stopped before physics takes over, or the tween would keep moving a body that should
        // fall.
        StopFlight(*crown);
        if (auto* collider = crown->GetComponent<engine::Collider>())
            collider->SetEnabled(true);
        if (auto* body = crown->GetComponent<engine::RigidBody>()) {
            body->SetKinematic(false);
            body->SetVelocity(engine::Vec3::Zero());
        }
        // The world pose is kept, so the crown falls from its place on the stack and no longer
        // follows the hero.
        crown->GetTransform().SetParent(nullptr, true);
        crown->GetScene().Destroy(crown, kFreeLifetime);
    }
    _crowns.clear();
}

void CrownsController::AddCrown(engine::SceneObject* crown, PinPoint* pin) {
    if (!crown)
        return;
    // Taken before the crown is appended, so it is the new crown's slot index. A second crown
    // added during this flight gets the next slot.
    const int count = static_cast<int>(_crowns.size());
    engine::Transform& t = crown->GetTransform();
    const engine::Vec3 pinPos = pin ? pin->GetTransform().Position() : t.Position();
    const engine::Vec3 approach = TargetPosApproximate(count, pinPos);

    t.SetParent(nullptr, true);
    _crowns.emplace_back(crown);

    // Read after unparenting, so without a prefab the crown keeps its present world rotation and
    // size.
    engine::Quat endLocalRotation = t.LocalRotation();
    engine::Quat endRotation = t.Rotation();
    engine::Vec3 endScale = t.LocalScale();
    if (_crownPrefab) {
        const engine::Transform& proto = _crownPrefab->Prototype().GetTransform();
        endLocalRotation = proto.LocalRotation();
        endRotation = proto.Rotation();
        endScale = proto.LocalScale();
    }

    engine::Handle<CrownsController> self(this);
    engine::Handle<engine::SceneObject> target(crown);

    auto jump = engine::tweens::Jump(t, approach, _jumpForce, 1, _jumpTime);
    jump->SetEase(_jumpEasing);
    auto turn = engine::tweens::LocalRotate(t, endLocalRotation, _jumpTime);
    turn->SetEase(_rotateEasing);
    // The slot travels with the hero, so it is read anew on every step of the homing phase.
    auto homing = engine::tweens::To<float>(
        [] { return 0.0f; },
        [self, target, count](float f) {
            if (!self || !target)
                return;
            engine::Transform& tr = target->GetTransform();
            // Starts from the current position, not from where homing began, so the steps
            // compound: f = 0.5 and then 0.75 leave an eighth of the distance to a still slot. The
            // final f = 1 lands exactly.
            tr.SetPosition(engine::Vec3::Lerp(tr.Position(), self->TargetPos(count), f));
        },
        1.0f, kHomingTime);
    homing->SetTarget(*crown);

    auto sequence = engine::tweens::Sequence();
    sequence->Append(jump).Join(turn).Append(homing);
    // This binding lets StopFlight find the whole flight by its crown, so the completion below
    // cannot put a removed crown back under the container.
    sequence->SetTarget(*crown);
    sequence->OnComplete([self, target, count, endRotation, endScale] {
        if (!self || !target)
            return;
        engine::Transform& tr = target->GetTransform();
        // Parenting comes first because keeping the world pose rewrites the local values; the
        // slot, rotation and scale are then set exactly.
        tr.SetParent(self->_container.Get(), true);
        tr.SetPosition(self->TargetPos(count));
        tr.SetRotation(endRotation);
        tr.SetLocalScale(endScale);
    });
    OnCrownAdded.Raise(*this, static_cast<int>(_crowns.size()));
}

void CrownsController::ConvertCrowns(std::function<void()> callback) {
    auto master = engine::tweens::Sequence();
    // Shared by all the crown sequences and raised as they complete, so the crowns are worth 1, 2,
    // 3 and so on: three crowns give 6.
    auto value = std::make_shared<int>(1);
    engine::Handle<engine::ParticleEmitter> particles = _particles;

    int k = 0;
    // From the top of the stack down. Crowns already gone do not advance k, so they leave no gap
    // in the delays.
    for (std::size_t idx = _crowns.size(); idx-- > 0;) {
        engine::SceneObject* crown = _crowns[idx].Get();
        if (!crown)
            continue;
        ++k;
        StopFlight(*crown);
        engine::Transform& t = crown->GetTransform();
        const engine::Vec3 rise = t.Position() + engine::Vec3{0, _convertionHeight, 0} +
                                  Helper::RandVector3(-_convertionRandom, _convertionRandom);
        t.SetParent(nullptr, true);

        engine::Handle<engine::SceneObject> target(crown);
        auto move = engine::tweens::Move(t, rise, _convertionTime);
        move->SetEase(_convertionEasing);
        auto grow = engine::tweens::Scale(t, t.LocalScale() * _convertionScale, _convertionTime);
        grow->SetEase(_convertionEasing);
        auto shrink = engine::tweens::Scale(t, 0.0f, kShrinkTime);
        shrink->SetEase(engine::Ease::InBack);
        // Runs when the rise has ended, so the burst appears where the crown then is. The one
        // emitter serves all crowns and must be moved before it emits.
        shrink->OnStart([particles, target] {
            if (!particles || !target)
                return;
            particles->GetTransform().SetPosition(target->GetTransform().Position());
            particles->Emit(kConvertParticles);
        });

        auto crownSequence = engine::tweens::Sequence();
        // Bound to the crown: one destroyed before its turn ends (a scene reload) is not
        // counted, so the saved crowns still match the stack the next hero builds from them.
        crownSequence->SetTarget(*crown);
        // With a delay of 0.2 the first crown starts at 0.2 s and the third at 0.6 s; equal
        // durations make them finish in that order.
        crownSequence->SetDelay(static_cast<float>(k) * _convertionDelay);
        crownSequence->Append(move).Join(grow).Append(shrink);
        crownSequence->OnComplete([target, value] {
            if (engine::SceneObject* done = target.Get())
                done->GetScene().Destroy(done);
            // The crown's score and the crown taken off in one write: a crash between them
            // would count the crown twice.
            GameSave::Together together;
            GameSave::AddScore(*value);
            ++*value;
            GameSave::SetCrowns(GameSave::Crowns() - 1);
        });
        master->Join(crownSequence);
    }
    if (callback)
        master->OnComplete(std::move(callback));
    // The sequences hold their own handles, so the stack can be emptied before they play; a later
    // Free does not drop crowns that are being converted.
    _crowns.clear();
}

} // namespace game
