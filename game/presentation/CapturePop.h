#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/presentation/FreshCaptures.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class PinPoint;

// A pin taken pops: its platform (the pin's own meshes: body, kind ring, marker) swells wide
// and a little high, wobbles and settles, sized by the kind of pin (CaptureLook). Only those
// child nodes move, each about the pin's base, and each lands back exactly where it stood; the
// pin's own node, which the rules scale when a level pops in, is never touched.
class CapturePop : public engine::Component {
public:
    // Pops `pin` with the look of its kind; a pin already popping starts over from its rest.
    void Pop(PinPoint& pin);
    // Whether any part of `pin` is still popping.
    bool IfPopping(const PinPoint& pin) const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Part {
        engine::Handle<engine::Transform> node;
        engine::Handle<PinPoint> pin;
        engine::Vec3 restPosition;
        engine::Vec3 restScale;
        float amount = 0;
        float duration = 0;
        float time = 0;
    };

    void OnAttackPoint(PinPoint* from, PinPoint* pin);
    void OnPointCaptured(PinPoint* pin, bool ifCaptured);
    static void Put(const Part& part, float swell);

    FreshCaptures fresh_;
    std::vector<Part> parts_;
};

} // namespace game
