#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"

namespace game {

// Leaves the kingdom for the menu world.
class BackToMenuButton : public engine::Component {
public:
    engine::Handle<engine::Button> _button;

    void OnClick();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::ClickBinding click_;
};

} // namespace game
