/*
 * Holds one pin's points, owner, crown and hidden state, and mirrors each change onto its label,
 * material, marker and crown object. Creation copies the start points and looks up the optional
 * score display and attack animation; the setters then store a value first and redraw after.
 * Taking a crown has two parts, the visual hand-over and the saved count, and the hand-over must
 * run first because counting clears the flag it checks. Show and Hide share one flag, so repeated
 * calls change nothing.
 */
#include "game/level/PinPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "game/capture/CrownsController.h"
#include "game/capture/IAttackAnimation.h"
#include "game/core/GameSave.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/Colors.h"
#include "game/level/IScoreVisual.h"

#include <limits>
#include <string>

namespace game {

void PinPoint::OnCreated() {
    points_ = _startPoints;
    // The lookup is by interface but the handle holds a Component, hence the cast here and the
    // cast back at each use. A pin without such a component gets an empty handle.
    scoreVisual_ = dynamic_cast<engine::Component*>(Owner().GetComponent<IScoreVisual>());
    attackAnimation_ = dynamic_cast<engine::Component*>(Owner().GetComponent<IAttackAnimation>());
}

void PinPoint::OnFirstActive() {
    UpdateText(0);
}

engine::Vec3 PinPoint::Position() const {
    return GetTransform().Position();
}

// The owner is stored even when there is no palette; only the look then stays as it was.
void PinPoint::SetOwnerType(PinOwnerType type) {
    ownerType_ = type;
    UpdateVisual(Colors::Instance.Get(), type);
}

void PinPoint::UpdateVisual(const Colors* colors, PinOwnerType type) {
    if (!colors)
        return;
    if (const Colors::ColorState* state = colors->Get(type); state && state->PinMaterial && _mesh)
        _mesh->SetMaterial(state->PinMaterial);
    if (_isActveObject)
        _isActveObject->SetActive(type == PinOwnerType::HeroCurrent);
    // A pin the hero holds shows no points.
    if (_text)
        _text->Owner().SetActive(type == PinOwnerType::Foreign);
}

// Points() returns the new value at once, while the display may still be counting towards it.
void PinPoint::SetPoints(int points, float time) {
    points_ = points;
    UpdateText(time);
}

// Multiplier pins show a fixed label and ignore both points_ and `time`; the other kinds go
// through the score display, and without one nothing is drawn.
void PinPoint::UpdateText(float time) {
    switch (_type) {
    case PinType::MultX2:
        if (_text)
            _text->SetText("x2");
        break;
    case PinType::MultX3:
        if (_text)
            _text->SetText("x3");
        break;
    case PinType::Neutral:
    case PinType::Enemy:
    case PinType::EnemyAdd:
        if (auto* visual = dynamic_cast<IScoreVisual*>(scoreVisual_.Get()))
            visual->SetScore(points_, time);
        break;
    }
}

void PinPoint::SetStartPoints(int points) {
    _startPoints = points;
    ApplyStartValues();
}

// Once the crown object has been handed over, only the flag changes here.
void PinPoint::SetCrown(bool ifHasCrown) {
    _ifHasCrown = ifHasCrown;
    if (_crownObject)
        _crownObject->SetActive(ifHasCrown);
}

// Writes to the label directly instead of through the score display, so it also works before
// OnCreated has looked that up.
void PinPoint::ApplyStartValues() {
    if (_text) {
        switch (_type) {
        case PinType::MultX2:
            _text->SetText("x2");
            break;
        case PinType::MultX3:
            _text->SetText("x3");
            break;
        default:
            _text->SetText(std::to_string(_startPoints));
            break;
        }
    }
    points_ = _startPoints;
    if (_crownObject)
        _crownObject->SetActive(_ifHasCrown);
}

IAttackAnimation* PinPoint::AttackAnimation() const {
    return dynamic_cast<IAttackAnimation*>(attackAnimation_.Get());
}

bool PinPoint::TakeCrownAnimation() {
    if (!_ifHasCrown || !_crownObject)
        return false;
    Hero* hero = HeroController::CurrentHero();
    CrownsController* crowns = hero ? hero->CrownsController() : nullptr;
    if (!crowns)
        return false;
    crowns->AddCrown(_crownObject.Get(), this);
    // With the handle dropped, a second call returns false, and SetCrown or ApplyStartValues can
    // no longer toggle an object that now belongs to the stack.
    _crownObject = nullptr;
    return true;
}

bool PinPoint::TryTakeCrownScore() {
    if (!_ifHasCrown)
        return false;
    // A saved count already at the top stays there rather than overflowing.
    const int crowns = GameSave::Crowns();
    GameSave::SetCrowns(crowns < std::numeric_limits<int>::max() ? crowns + 1 : crowns);
    // Counted once: a later attack on the pin, already the hero's, finds no crown.
    _ifHasCrown = false;
    // True means the pin carried a crown, even when the saved count was already at its top and did
    // not move.
    return true;
}

// A new pin counts as shown, so this does nothing until Hide has run once.
void PinPoint::Show(float) {
    if (!ifHided_)
        return;
    ifHided_ = false;
    Owner().SetActive(true);
    engine::Transform& node = GetTransform();
    // A pop-in cut short by a hide would leave the pin shrunk for good: finish it first.
    if (popIn_ && popIn_->IsActive())
        popIn_->Complete();
    // The current scale becomes the tween's target, so it must be read before the zeroing below.
    // Had a pin of scale 1 been cut short at 0.4, reading that would make 0.4 its full size.
    const engine::Vec3 scale = node.LocalScale();
    node.SetLocalScale({0, 0, 0});
    // Drawn anew on each call, so pins shown together pop in at different moments when the range
    // is not a single value.
    const float delay = engine::Random::Range(_showDelay.x, _showDelay.y);
    auto tween = engine::tweens::Scale(node, scale, _showTime);
    tween->SetEase(_showEasing).SetDelay(delay);
    popIn_ = tween;
}

// Leaves a running pop-in alone; the next Show completes it before reading the scale.
void PinPoint::Hide(float) {
    if (ifHided_)
        return;
    ifHided_ = true;
    Owner().SetActive(false);
}

} // namespace game
