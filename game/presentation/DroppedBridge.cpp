#include "game/presentation/DroppedBridge.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/RopeChain.h"
#include "engine/tween/Tweens.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"

namespace game {

namespace {

// The spring takes most of the time and lands the copy this small; the rest shrinks it away.
constexpr float kSpringShare = 0.8f;
constexpr float kSpringScale = 0.08f;

} // namespace

void DroppedBridge::OnCreated() {
    BridgeConnector::OnBridgeDropped.Subscribe(this, &DroppedBridge::OnBridgeDropped);
}

void DroppedBridge::OnDestroyed() {
    BridgeConnector::OnBridgeDropped.Unsubscribe(this, &DroppedBridge::OnBridgeDropped);
}

void DroppedBridge::OnBridgeDropped(Wire& wire) {
    const engine::RopeChain* chain = wire.Chain();
    if (!chain || !chain->linkTemplate || !(_time > 0))
        return;
    // The copy shrinks toward the end on the hero's pin, so it stands there, unturned.
    const engine::Transform* start = wire._point1.Get();
    engine::Scene& scene = GetScene();
    engine::SceneObject* copy = scene.CreateObject("DroppedBridgeCopy", &GetTransform());
    copy->SetActive(false);
    engine::Transform& root = copy->GetTransform();
    root.SetPosition(start ? start->Position() : wire.GetTransform().Position());
    int planks = 0;
    for (const engine::Handle<engine::SceneObject>& link : chain->Links()) {
        if (!link || !link->ActiveSelf())
            continue;
        const engine::Transform& pose = link->GetTransform();
        if (engine::SceneObject* plank =
                chain->linkTemplate->Instantiate(pose.Position(), pose.Rotation(), &root)) {
            engine::Transform& made = plank->GetTransform();
            made.SetLocalScale(pose.LocalScale());
            // A link whose look is its first child carries its turn there.
            if (chain->faceFirstChild && pose.ChildCount() > 0 && made.ChildCount() > 0)
                made.Child(0)->SetLocalRotation(pose.Child(0)->LocalRotation());
            ++planks;
        }
    }
    // Whatever a link carries for the rules stays with the real bridge.
    for (engine::Collider* collider : copy->GetComponentsInChildren<engine::Collider>(true))
        scene.DestroyImmediate(collider);
    for (engine::RigidBody* body : copy->GetComponentsInChildren<engine::RigidBody>(true))
        scene.DestroyImmediate(body);
    if (planks == 0) {
        scene.DestroyImmediate(copy);
        return;
    }
    copy->SetActive(true);

    auto spring = engine::tweens::Scale(root, kSpringScale, _time * kSpringShare);
    spring->SetEase(engine::Ease::OutBack);
    auto away = engine::tweens::Scale(root, 0.0f, _time * (1 - kSpringShare));
    away->SetEase(engine::Ease::InQuad);
    engine::Handle<engine::SceneObject> handle(copy);
    auto sequence = engine::tweens::Sequence();
    sequence->Append(spring).Append(away);
    sequence->SetTarget(*copy);
    sequence->OnComplete([handle] {
        if (engine::SceneObject* object = handle.Get())
            object->GetScene().Destroy(object);
    });
}

} // namespace game
