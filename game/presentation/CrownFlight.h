#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class CrownsController;

// Makes a collected crown's jump onto the stack read as a flight: over the jump it turns once
// about the vertical and swells and settles back, on top of the pose the jump gives it. The
// jump itself (its arc, its slot, its landing) stays the crowns controller's; a crown taken off
// the stack (dropped or converted) is left alone at once.
class CrownFlight : public engine::Component {
public:
    float _turns = 1;       // full turns over the jump
    float _swell = 0.35f;   // extra size at mid-flight, as a share of the crown's own
    float _minTime = 0.05f; // flights shorter than this are not dressed up

    // The turn (degrees) and size factor at `t` of the jump (0 to 1).
    float AngleAt(float t) const;
    float SizeAt(float t) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnAfterFrame() override;

private:
    struct Flight {
        engine::Handle<CrownsController> stack;
        engine::Handle<engine::SceneObject> crown;
        float duration = 0;
        float time = 0;
        engine::Quat base;    // the pose the jump gives it, without the turn
        engine::Quat written; // what this component last set
        engine::Vec3 scale;   // its own size
        engine::Vec3 writtenScale;
    };

    void OnCrownAdded(CrownsController& stack, int size);
    static bool OnStack(const Flight& f);

    std::vector<Flight> flights_;
};

} // namespace game
