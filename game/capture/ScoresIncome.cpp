/*
 * Turns score-added events into pop-ups: each is a separate copy of the prefab, driven by one
 * tween sequence that destroys it on completion. They share no state, so several can overlap.
 */
#include "game/capture/ScoresIncome.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Text.h"
#include "game/core/EventsManager.h"

#include <string>

namespace game {

namespace {
constexpr float kOutTime = 0.2f;
constexpr float kOutScale = 2.0f;
} // namespace

void ScoresIncome::OnFirstActive() {
    EventsManager::OnScoreAdded.Subscribe(this, &ScoresIncome::OnScoreAdded);
    subscribed_ = true;
}

void ScoresIncome::OnDestroyed() {
    // A component destroyed before it was ever active has not subscribed and has nothing to undo.
    if (!subscribed_)
        return;
    EventsManager::OnScoreAdded.Unsubscribe(this, &ScoresIncome::OnScoreAdded);
    subscribed_ = false;
}

void ScoresIncome::OnScoreAdded(int score) {
    CreatePrefab(score);
}

void ScoresIncome::CreatePrefab(int score) {
    if (!_prefab)
        return;
    engine::SceneObject* copy = _prefab->Instantiate(&GetTransform());
    if (!copy)
        return;
    copy->SetActive(true);
    if (auto* text = copy->GetComponentInChildren<engine::Text>(true))
        text->SetText("x" + std::to_string(score));

    engine::Transform& t = copy->GetTransform();
    // Read before the scale is zeroed, since the growth target builds on it: an authored scale of
    // 1 and a score of 3 give 1 + 0.1 * 3 = 1.3.
    const engine::Vec3 s0 = t.LocalScale();
    t.SetLocalScale(engine::Vec3::Zero());

    auto grow = engine::tweens::Scale(
        t, s0 + engine::Vec3::One() * _animScale * static_cast<float>(score), _animTime);
    grow->From(engine::Vec3::Zero());
    grow->SetEase(engine::Ease::OutBack);

    auto sequence = engine::tweens::Sequence();
    sequence->Append(grow);
    // The end scale is absolute, unlike the grow-in, so it does not depend on the score. The fade
    // is joined to this step and runs alongside it.
    sequence->Append(engine::tweens::Scale(t, kOutScale, kOutTime));
    if (auto* group = copy->GetComponentInChildren<engine::GroupTransparency>(true))
        sequence->Join(engine::tweens::Fade(*group, 0.0f, kOutTime));

    engine::Handle<engine::SceneObject> popup(copy);
    sequence->SetTarget(*copy);
    sequence->OnComplete([popup] {
        if (engine::SceneObject* done = popup.Get())
            done->GetScene().Destroy(done);
    });
}

} // namespace game
