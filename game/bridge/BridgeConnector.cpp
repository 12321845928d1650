#include "game/bridge/BridgeConnector.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/bridge/Wire.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/level/PinPoint.h"

#include <array>

namespace game {

namespace {
constexpr std::array<PinOwnerType, 1> kStartOwners{PinOwnerType::HeroCurrent};
constexpr std::array<PinOwnerType, 1> kTargetOwners{PinOwnerType::Foreign};
} // namespace

void BridgeConnector::OnCreated() {
    Instance = this;
    EventsManager::OnLevelLoaded.Subscribe(this, &BridgeConnector::OnLevelLoaded);
    EventsManager::OnStageStateChanged.Subscribe(this, &BridgeConnector::OnStageStateChanged);
}

void BridgeConnector::OnDestroyed() {
    EventsManager::OnLevelLoaded.Unsubscribe(this, &BridgeConnector::OnLevelLoaded);
    EventsManager::OnStageStateChanged.Unsubscribe(this, &BridgeConnector::OnStageStateChanged);
}

void BridgeConnector::OnFirstActive() {
    const engine::Vec3 origin = _wireRespPoint ? _wireRespPoint->Position() : engine::Vec3{};
    _plane = engine::Plane(engine::Vec3::Up(), origin);
}

float BridgeConnector::_traceY() const {
    return _wireRespPoint ? _wireRespPoint->Position().y : 0.0f;
}

void BridgeConnector::OnLevelLoaded(const SharedPinList& pins) {
    _allPins = pins;
}

void BridgeConnector::OnStageStateChanged(StageState state) {
    _enabled = state == StageState::Game;
}

void BridgeConnector::OnFrame() {
    const engine::Input* input = engine::Input::Current();
    if (!input)
        return;
    const engine::Vec2 at = input->PointerPosition();
    const engine::Vec3 pointer{at.x, at.y, 0};
    // Each step tests its own condition, so the press frame also runs the hold step. A drag
    // whose finger the system took is over before a new press in the same frame starts one.
    if (input->PointerCanceled() && _current)
        Cancel();
    if (input->PointerDown() && _enabled)
        Press(pointer);
    if (input->PointerHeld() && _current)
        Hold(pointer);
    if (input->PointerUp() && _current)
        Release(pointer);
}

void BridgeConnector::Press(engine::Vec3 pointer) {
    const engine::Vec3 p = TracePoint(pointer);
    PinPoint* pin = GetNearest(p, _connectRadius, kStartOwners);
    if (!pin || !pin->IfCanBeSelected())
        return;
    // A lift and a new press folded into one frame arrive as a press while the old drag is
    // still held; its bridge would be left behind in the scene, out of every list.
    if (Wire* stale = _current.Get())
        GetScene().Destroy(&stale->Owner());
    _current = CreateWire(AlignPoint(*pin, p), p);
    _startPin = _current ? pin : nullptr;
}

void BridgeConnector::Hold(engine::Vec3 pointer) {
    PinPoint* start = _startPin.Get();
    if (!start) {
        // The start pin went away with its level: nothing left to bridge from.
        GetScene().Destroy(&_current->Owner());
        _current = nullptr;
        return;
    }
    const engine::Vec3 p = TracePoint(pointer);
    dragPoint_ = p;
    _current->SetPoint1(AlignPoint(*start, p));
    _current->SetPoint2(p);
}

void BridgeConnector::Release(engine::Vec3 pointer) {
    Wire* wire = _current.Get();
    PinPoint* start = _startPin.Get();
    PinPoint* pin = TargetAt(TracePoint(pointer));
    // The drag ends here, before any handler runs: one that throws must not leave this bridge
    // under the finger to be dragged and connected again.
    _startPin = nullptr;
    _current = nullptr;
    if (pin && start) {
        wire->SetPoint2(AlignPoint(*pin, start->Position()));
        engine::RopeChain* chain = wire->Chain();
        LastConnectedPin = pin;
        _createdWires.push_back(wire);
        EventsManager::OnPointsConnected.Raise(start, pin, chain);
    } else {
        OnBridgeDropped.Raise(*wire);
        GetScene().Destroy(&wire->Owner());
    }
}

void BridgeConnector::Cancel() {
    Wire* wire = _current.Get();
    _startPin = nullptr;
    _current = nullptr;
    GetScene().Destroy(&wire->Owner());
}

engine::Vec3 BridgeConnector::TracePoint(engine::Vec3 point) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return {};
    const engine::Ray ray = camera->ScreenPointToRay(point);
    float enter = 0;
    if (!_plane.Raycast(ray, enter))
        return {};
    return ray.GetPoint(enter);
}

PinPoint* BridgeConnector::GetNearest(engine::Vec3 p, float maxR,
                                      std::span<const PinOwnerType> allowedTypes) const {
    if (!_allPins)
        return nullptr;
    const float traceY = _traceY();
    p.y = traceY;
    PinPoint* best = nullptr;
    float bestDistance = 0;
    for (const engine::Handle<PinPoint>& handle : *_allPins) {
        PinPoint* pin = handle.Get();
        if (!pin)
            continue;
        engine::Vec3 centre = pin->Position();
        if (engine::Vec3::Distance({centre.x, traceY, centre.z}, p) > maxR)
            continue;
        bool allowed = allowedTypes.empty();
        for (PinOwnerType type : allowedTypes)
            allowed = allowed || pin->OwnerType() == type;
        if (!allowed)
            continue;
        // Strictly nearer only: at equal distance the earlier pin in the list stays.
        const float distance = engine::Vec3::Distance(centre, p);
        if (!best || distance < bestDistance) {
            best = pin;
            bestDistance = distance;
        }
    }
    return best;
}

PinPoint* BridgeConnector::TargetAt(engine::Vec3 p) const {
    PinPoint* pin = GetNearest(p, _connectRadius, kTargetOwners);
    return pin != _startPin.Get() ? pin : nullptr;
}

PinPoint* BridgeConnector::DragTarget() const {
    return _current && _startPin ? TargetAt(dragPoint_) : nullptr;
}

engine::Vec3 BridgeConnector::AlignPoint(const PinPoint& pin, engine::Vec3 dirPoint) const {
    const engine::Vec3 position = pin.Position();
    const engine::Vec3 centre{position.x, _traceY(), position.z};
    const engine::Vec3 direction =
        engine::Vec3{dirPoint.x - position.x, 0, dirPoint.z - position.z}.Normalized();
    return centre + direction * pin.Radius();
}

engine::Vec3 BridgeConnector::AlignPoint(engine::Vec3 point) const {
    return {point.x, _traceY(), point.z};
}

Wire* BridgeConnector::CreateWire(engine::Vec3 p1, engine::Vec3 p2) {
    if (!_wirePrefab) {
        engine::Log::Error("BridgeConnector has no bridge template");
        return nullptr;
    }
    engine::SceneObject* copy = _wirePrefab->Instantiate(&GetTransform());
    if (!copy)
        return nullptr;
    Wire* wire = copy->GetComponent<Wire>();
    if (!wire) {
        engine::Log::Error("Bridge template \"" + _wirePrefab->Name() + "\" has no Wire");
        GetScene().Destroy(copy);
        return nullptr;
    }
    copy->SetActive(true);
    wire->Init(_bridgeHeightDelta);
    wire->SetPoint1(p1);
    wire->SetPoint2(p2);
    // The copy's rope was laid out where the template put its anchors; start it here instead.
    if (wire->_rope)
        wire->_rope->LayOut();
    return wire;
}

void BridgeConnector::ConnectPinsWithBridge(PinPoint* pin1, PinPoint* pin2, float time,
                                            std::function<void()> onComplete) {
    if (!pin1 || !pin2)
        return;
    const engine::Vec3 p1 = AlignPoint(*pin1, pin2->Position());
    const engine::Vec3 p2 = AlignPoint(*pin2, pin1->Position());
    Wire* wire = CreateWire(p1, p1);
    if (!wire)
        return;
    _createdWires.push_back(wire);

    auto end = std::make_shared<engine::Vec3>(p1);
    engine::Handle<Wire> grown = wire;
    auto tween = engine::tweens::To<engine::Vec3>([end] { return *end; },
                                                  [end](engine::Vec3 v) { *end = v; }, p2, time);
    // Bound to the bridge: destroyed before it is finished, it raises nothing.
    tween->SetTarget(wire->Owner());
    tween->OnUpdate([grown, end] {
        if (grown)
            grown->SetPoint2(*end);
    });
    engine::Handle<BridgeConnector> self = this;
    engine::Handle<PinPoint> from = pin1, to = pin2;
    tween->OnComplete([self, grown, from, to, onComplete = std::move(onComplete)] {
        // A pin gone with its level leaves nothing to connect.
        if (!self || !grown || !from || !to)
            return;
        self->LastConnectedPin = to;
        EventsManager::OnPointsConnected.Raise(from.Get(), to.Get(), grown->Chain());
        if (onComplete)
            onComplete();
    });
}

void BridgeConnector::RemoveAllBridges() {
    for (const engine::Handle<Wire>& wire : _createdWires) {
        if (!wire)
            continue;
        // A figure riding a plank is the plank's child and would go with the bridge: it steps
        // off where it stands, upright, and its run ends there.
        for (Character* rider : wire->Owner().GetComponentsInChildren<Character>(true)) {
            engine::Transform& body = rider->GetTransform();
            if (engine::TweenManager* tweens = engine::TweenManager::Current())
                tweens->KillOf(rider->Owner());
            body.SetParent(nullptr, true);
            body.SetRotation(engine::Quat::Identity());
            rider->PlayAnim(HeroAnimator::State::Idle);
        }
        GetScene().Destroy(&wire->Owner());
    }
    _createdWires.clear();
}

} // namespace game
