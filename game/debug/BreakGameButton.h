#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ClickBinding.h"

namespace game {

// A test control that breaks things on purpose, so testers can see failures being reported:
// each click logs an error and then fails, alternately with a plain exception and with the
// use of a missing object. The click dispatch logs the failure and the game goes on.
class BreakGameButton : public engine::Component {
public:
    int n = 0; // clicks so far

    void ButtonClick();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::ClickBinding click_;
};

} // namespace game
