/*
 * Reports level start, win and loss as progression events with the matching status. All three take
 * the name from LevelName, so a level's start and its end are recorded under the same name.
 */
#include "game/core/Analytics.h"

#include "engine/analytics/AnalyticsService.h"

namespace game {

std::string Analytics::LevelName(int level) {
    return "Level_" + std::to_string(level);
}

void Analytics::LevelStart(int level) {
    engine::AnalyticsService::SendProgression(engine::ProgressionStatus::Start, LevelName(level));
}

void Analytics::LevelWin(int level) {
    engine::AnalyticsService::SendProgression(engine::ProgressionStatus::Complete,
                                              LevelName(level));
}

void Analytics::LevelLose(int level) {
    engine::AnalyticsService::SendProgression(engine::ProgressionStatus::Fail, LevelName(level));
}

} // namespace game
