/*
 * Initializes the analytics service when the component first becomes active.
 */
#include "game/core/AnalyticsInit.h"

#include "engine/analytics/AnalyticsService.h"

namespace game {

void AnalyticsInit::OnFirstActive() {
    engine::AnalyticsService::Initialize();
}

} // namespace game
