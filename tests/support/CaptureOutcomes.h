#pragma once

#include "game/core/EventsManager.h"

#include <vector>

namespace game::testing {

// The outcome of every attack resolved while it lives, in order.
struct CaptureOutcomes {
    std::vector<bool> captured;
    CaptureOutcomes() {
        EventsManager::OnPointCaptured.Subscribe(this, &CaptureOutcomes::Captured);
    }
    ~CaptureOutcomes() {
        EventsManager::OnPointCaptured.Unsubscribe(this, &CaptureOutcomes::Captured);
    }
    CaptureOutcomes(const CaptureOutcomes&) = delete;
    CaptureOutcomes& operator=(const CaptureOutcomes&) = delete;
    void Captured(PinPoint*, bool ifCaptured) { captured.push_back(ifCaptured); }
};

} // namespace game::testing
