#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ClickBinding.h"

namespace game {

// The soft restart control: replays the level in place. A button on the same object presses it.
class ButtonSoftRestart : public engine::Component {
public:
    // For a binding in the scene; no sound.
    void Click();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Pressed();

    engine::ClickBinding click_;
};

} // namespace game
