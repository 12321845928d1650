#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/store/SaveProblem.h"
#include "engine/ui/LandscapePlacement.h"

#include <string>
#include <vector>

namespace engine {
class UiRect;
} // namespace engine

namespace game {

class HintPanel;

// Tells the player that progress is not being saved, and why, for as long as the game's store
// has a problem: "Progress cannot be saved: the disk is full". It reads the store each frame
// and nothing else, so the moment a write works again it goes. It takes the first of its
// places for the screen's shape that covers none of the active elements it keeps clear of (the
// caption, the buttons, the hints), the last one when none is clear.
class SaveNotice : public engine::Component {
public:
    using Place = engine::LandscapePlacement::Placement;

    // Designer values.
    engine::Handle<HintPanel> _panel;
    std::vector<Place> _upright;
    std::vector<Place> _sideways;
    std::vector<engine::Handle<engine::UiRect>> _keepClearOf;

    // What the panel says for a store's problem; empty when there is none.
    static std::string Text(const std::string& problem);

protected:
    // After every component's frame, so a state changed this frame is seen in its frame.
    void OnAfterFrame() override;

private:
    void Arrange(HintPanel& panel) const;
    bool Clear(const engine::UiRect& rect) const;

    engine::SaveProblem shown_ = engine::SaveProblem::None;
};

} // namespace game
