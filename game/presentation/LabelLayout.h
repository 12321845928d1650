#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/presentation/LabelStack.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class LevelLoader;

// Keeps the level's numbers apart on screen, each frame just before drawing (LabelStack): a
// pin's label that would sit on the hero's figure (the hero standing on a neutral or multiplier
// pin) rises over its head; a label that would touch a nearer pin's label rises over it; and
// the hero's score, wherever it would touch a pin's number (side by side in a fight, or passing
// by), rises over that number, so two scores never read as one. Labels go back to their places
// once clear.
class LabelLayout : public engine::Component {
public:
    // Designer values.
    engine::Handle<LevelLoader> _loader;

protected:
    void OnDraw() override;
    void OnDestroyed() override;

private:
    void PutBack();

    struct Moved {
        engine::Handle<engine::Transform> label;
        engine::Vec3 restLocal;
    };
    std::vector<Moved> moved_;
    // Kept between frames, so a frame's layout allocates nothing once they have grown.
    std::vector<LabelStack::Label> labels_;
    std::vector<engine::Transform*> nodes_;
};

} // namespace game
