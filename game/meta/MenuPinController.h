#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/core/GameState.h"

namespace game {

class PinPoint;

// Keeps the menu pin: the pin where the last level ended, which the hero stands on between
// levels, and the one before it, which a lost level goes back to. One in the scene.
class MenuPinController : public engine::Component {
public:
    static inline engine::Handle<MenuPinController> Instance;

    // Designer value: the menu pin the game starts on.
    engine::Handle<PinPoint> _menuPin;

    // The current menu pin. Virtual so the flow's tests can stand in for it.
    virtual PinPoint* Pin() const { return pin_.Get(); }
    void SetPin(PinPoint* pin) { pin_ = pin; }
    // The menu pin before the last change.
    PinPoint* PrevPin() const { return prevPin_.Get(); }
    void SetPrevPin(PinPoint* pin) { prevPin_ = pin; }

    // Makes `pin` the menu pin: it leaves the level's container for the menu pin's parent
    // (keeping its place), the old menu pin is switched off and remembered, and the one
    // remembered before it is destroyed.
    void ChangeMenuPin(PinPoint* pin);
    // After a loss: switches the current pin off and the previous one on again; the pin left
    // (the one the level was lost to) is destroyed.
    virtual void RestorePin();
    // Moves the menu pin beside `currentPin` by `shift`, keeping its own height.
    void AlignToCurrentPin(PinPoint* currentPin, engine::Vec3 shift);

    void OnGameStateChanged(GameState state);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void Discard(PinPoint* pin);

    engine::Handle<PinPoint> pin_;
    engine::Handle<PinPoint> prevPin_;
    bool subscribed_ = false;
};

} // namespace game
