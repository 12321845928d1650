#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"

namespace game {

// The start control: a click is a start request.
class StartGameButton : public engine::Component {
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
