#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <algorithm>
#include <vector>

namespace game {

// Marks an interface element (on an object with a UiRect) that the level's framing keeps
// clear: while the element is active, no pin, figure or label of the level is drawn under it.
// The caption, the restart control and the band the level hints use carry one.
class ReservedArea : public engine::Component {
public:
    // Every marked element alive, so the framing reads them without searching the scene.
    static const std::vector<engine::Handle<ReservedArea>>& All() { return Marked(); }

protected:
    void OnCreated() override { Marked().emplace_back(this); }
    void OnDestroyed() override {
        std::erase_if(Marked(), [this](const engine::Handle<ReservedArea>& h) {
            return !h || h.Get() == this;
        });
    }

private:
    static std::vector<engine::Handle<ReservedArea>>& Marked() {
        static std::vector<engine::Handle<ReservedArea>> marked;
        return marked;
    }
};

} // namespace game
