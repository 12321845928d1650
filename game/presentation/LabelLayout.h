#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/presentation/LabelStack.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class LevelLoader;

// Keeps the level's numbers apart on screen, each frame just before drawing (LabelStack): a
// pin's label that would sit on the hero's figure (the hero standing on a neutral or multiplier
// pin) rises over its head; a label that would touch a nearer pin's label rises over it; and
// the hero's score, wherever it would touch a pin's number (side by side in a fight, or passing
// by), rises over that number, so two scores never read as one. Labels go back to their places
// once clear. A label lifted well clear of its place hangs on a thin stalk from that place, so
// it still reads as its own pin's (or the hero's) when it has risen over another pin.
class LabelLayout : public engine::Component {
public:
    // Designer values.
    engine::Handle<LevelLoader> _loader;
    std::shared_ptr<engine::Material> _stalkMaterial; // none: no stalks
    float _stalkWidth = 0.025f;                       // world units

protected:
    void OnDraw() override;
    void OnDestroyed() override;

private:
    void PutBack();
    // Stands the `index`th stalk from `foot` up to the bottom of the label lifted to `lifted`
    // (`facing` the camera's turn, whose up the label rose along).
    void Stalk(std::size_t index, engine::Vec3 foot, engine::Vec3 lifted, float halfHeight,
               engine::Quat facing);
    // Switches off the stalks from `index` on.
    void HideStalksFrom(std::size_t index);

    struct Moved {
        engine::Handle<engine::Transform> label;
        engine::Vec3 restLocal;
    };
    std::vector<Moved> moved_;
    // Kept between frames, so a frame's layout allocates nothing once they have grown.
    std::vector<LabelStack::Label> labels_;
    std::vector<engine::Transform*> nodes_;
    std::vector<engine::Vec3> feet_;                          // each pin label's pin
    std::vector<engine::Handle<engine::SceneObject>> stalks_; // made as needed, under this one
};

} // namespace game
