#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/Plane.h"
#include "engine/math/Vec3.h"
#include "game/core/StageState.h"
#include "game/level/PinList.h"
#include "game/level/PinType.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class RopeChain;
}

namespace game {

class PinPoint;
class PinPointsTracer;
class Wire;

// Turns the player's drag from the hero's pin to another pin into a rope bridge, and lays
// bridges by script for the transitions. All drag geometry lies on the trace plane, the
// horizontal plane at the height of `_wireRespPoint`.
class BridgeConnector : public engine::Component {
public:
    static inline engine::Handle<BridgeConnector> Instance;
    // A drag released where no pin takes it: raised with the bridge just before it is
    // destroyed, for what the player sees and hears of it. Nothing in the game's flow listens.
    static inline engine::Event<Wire&> OnBridgeDropped;

    // Designer values.
    engine::Handle<engine::Transform> _pinsContainer; // kept for the scene; not read here
    // The bridge template: its root carries a Wire and the bridge's RopeChain. Copies are
    // placed under the connector's own node.
    std::shared_ptr<engine::Template> _wirePrefab;
    engine::Handle<engine::Transform> _wireRespPoint; // its height is the trace plane's
    engine::Handle<PinPointsTracer> _tracer; // kept for the scene; the drag finds pins by radius
    float _connectRadius = 1.0f;             // horizontal reach of a touch around a pin's centre
    float _bridgeHeightDelta = 0.0f;         // lift of both rope ends above the trace plane

    // The far pin of the most recent finished bridge; the game flow also sets it.
    engine::Handle<PinPoint> LastConnectedPin;

    // The trace plane's height, read anew on every use.
    float _traceY() const;

    // Lays a bridge from pin1 to pin2 that grows over `time` seconds, then raises
    // OnPointsConnected and calls `onComplete` (may be empty). Returns at once.
    void ConnectPinsWithBridge(PinPoint* pin1, PinPoint* pin2, float time,
                               std::function<void()> onComplete = {});
    // Destroys every kept bridge that still exists and empties the list. Virtual so the game
    // flow's tests can watch it being called.
    virtual void RemoveAllBridges();

    // A screen point (pixels, z ignored) on the trace plane; the zero vector when the camera's
    // ray does not meet the plane in front of it.
    engine::Vec3 TracePoint(engine::Vec3 point) const;
    // The pin nearest to p in 3D among those within maxR horizontally whose owner is allowed
    // (an empty list allows all); at equal distance the earlier in the level's list.
    PinPoint* GetNearest(engine::Vec3 p, float maxR,
                         std::span<const PinOwnerType> allowedTypes) const;
    // The pin a release at the trace-plane point `p` connects to: the nearest pin in reach the
    // hero does not own, never the drag's own start pin; none when there is none.
    PinPoint* TargetAt(engine::Vec3 p) const;
    // While a drag is under way, the pin a release would connect to now (at the point of this
    // frame's hold step); none otherwise.
    PinPoint* DragTarget() const;
    // The point on the rim of `pin` facing `dirPoint`, at trace height.
    engine::Vec3 AlignPoint(const PinPoint& pin, engine::Vec3 dirPoint) const;
    // `point` at trace height.
    engine::Vec3 AlignPoint(engine::Vec3 point) const;
    // A new active bridge between the two points; not kept in the list.
    Wire* CreateWire(engine::Vec3 p1, engine::Vec3 p2);

    void OnLevelLoaded(const SharedPinList& pins);
    void OnStageStateChanged(StageState state);

    // Inspection, for the tools and tests.
    Wire* Current() const { return _current.Get(); }
    PinPoint* StartPin() const { return _startPin.Get(); }
    const std::vector<engine::Handle<Wire>>& CreatedWires() const { return _createdWires; }
    bool IfEnabled() const { return _enabled; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Press(engine::Vec3 pointer);
    void Hold(engine::Vec3 pointer);
    void Release(engine::Vec3 pointer);
    // The finger was taken by the system: the bridge goes quietly, nothing is connected or
    // dropped, the last connected pin stays.
    void Cancel();

    engine::Handle<Wire> _current;
    engine::Plane _plane;
    engine::Handle<PinPoint> _startPin;
    engine::Vec3 dragPoint_; // the traced pointer of the latest hold step
    SharedPinList _allPins;
    std::vector<engine::Handle<Wire>> _createdWires;
    bool _enabled = false;
};

} // namespace game
