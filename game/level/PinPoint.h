#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "game/level/PinType.h"

#include <memory>

namespace engine {
class SceneObject;
class Tween;
} // namespace engine

namespace game {

class Colors;
class IAttackAnimation;
class IScoreVisual;

// One capturable point of a level: a kind, points, an owner and maybe a crown. The pin
// decides nothing about attacks; the attack resolution reads and writes its points and owner.
class PinPoint : public engine::Component {
public:
    using PinType = game::PinType;
    using PinOwnerType = game::PinOwnerType;

    // Designer values, set on the template before the pin first becomes active.
    int _startPoints = 0;
    PinType _type = PinType::Neutral;
    engine::Handle<engine::Text> _text;                 // the points, or "x2" / "x3"
    engine::Handle<engine::MeshRenderer> _mesh;         // the body; its material shows the owner
    engine::Handle<engine::SceneObject> _isActveObject; // shown while the hero stands here
    float _radius = 0.5f;
    engine::Handle<engine::SceneObject> _crownObject;
    bool _ifHasCrown = false;
    float _showTime = 0.3f; // pop-in duration, seconds
    engine::Ease _showEasing = engine::Ease::OutBack;
    engine::Vec2 _showDelay{0, 0}; // pop-in delay range (min, max), seconds

    PinOwnerType OwnerType() const { return ownerType_; }
    int Points() const { return points_; }
    PinType Type() const { return _type; }
    float Radius() const { return _radius; }
    bool IfHasCrown() const { return _ifHasCrown; }
    engine::Vec3 Position() const;
    // A drag may start only from the pin the hero stands on.
    bool IfCanBeSelected() const { return ownerType_ == PinOwnerType::HeroCurrent; }
    bool IfConquered() const {
        return ownerType_ == PinOwnerType::Hero || ownerType_ == PinOwnerType::HeroCurrent;
    }
    bool IfHided() const { return ifHided_; }
    // The fight this pin plays, the component on its own object found when it was created; none
    // when it carries none (or it has been removed since).
    IAttackAnimation* AttackAnimation() const;

    // Stores the owner and shows it with the scene's palette.
    void SetOwnerType(PinOwnerType type);
    // The palette's material for `type` on the body (kept when the palette has none), the
    // marker only for HeroCurrent and the points only for Foreign. Nothing without a palette.
    void UpdateVisual(const Colors* colors, PinOwnerType type);
    // Points, with the display counting to them over `time`.
    void SetPoints(int points, float time);
    void UpdateText(float time);
    void SetStartPoints(int points);
    void SetCrown(bool ifHasCrown);
    // Writes the label, resets the points and shows or hides the crown from the designer values.
    void ApplyStartValues();
    // Adds one saved crown when the pin carries one and clears the flag, so the crown counts
    // once however often the pin is attacked.
    bool TryTakeCrownScore();
    // Hands the crown to the hero's stack and forgets it; false without a crown (or without a
    // hero to take it). The flag stays until the crown is counted.
    bool TakeCrownAnimation();

    // Pops the pin in after a random delay; only a hidden pin. `time` is not used.
    void Show(float time);
    // Hides the pin at once; only a shown pin. `time` is not used.
    void Hide(float time);

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    PinOwnerType ownerType_ = PinOwnerType::Foreign;
    int points_ = 0;
    // The score display on the same object, if any; a handle, since it can be removed alone.
    engine::Handle<engine::Component> scoreVisual_;
    engine::Handle<engine::Component> attackAnimation_;
    bool ifHided_ = false;
    std::shared_ptr<engine::Tween> popIn_;
};

} // namespace game
