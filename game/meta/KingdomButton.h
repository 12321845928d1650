#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"

namespace game {

// The menu control that sends the hero to the kingdom.
class KingdomButton : public engine::Component {
public:
    // Designer value.
    engine::Handle<engine::Button> _button;

    void OnClick();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::ClickBinding click_;
};

} // namespace game
