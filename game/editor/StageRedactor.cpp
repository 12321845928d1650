/*
 * Starts play on the pins already in the scene by raising events in a fixed order: the level, then
 * the attack on its entry pin, then the Game state.
 */
#include "game/editor/StageRedactor.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "game/core/EventsManager.h"
#include "game/editor/RedactorManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"

#include <memory>
#include <vector>

namespace game {

void StageRedactor::Play() {
    if (Hero* hero = HeroController::CurrentHero())
        hero->SetScore(0, 0.2f);
    const std::vector<PinPoint*> pins = GetScene().FindComponents<PinPoint>();
    auto level = std::make_shared<PinList>(pins.begin(), pins.end());
    EventsManager::OnLevelLoaded.Raise(level);
    PinPoint* entry = RedactorManager::FindNearestNeutralToHero(pins);
    if (!entry && !pins.empty())
        entry = pins.front();
    // Reached only with an empty pin list; by then the score has been reset and the empty level
    // announced.
    if (!entry) {
        engine::Log::Error("StageRedactor: no pin in the scene to play");
        return;
    }
    // The hero comes from nowhere: the ordinary attack resolution hands it the entry pin.
    EventsManager::OnAttackPoint.Raise(nullptr, entry);
    EventsManager::OnStageStateChanged.Raise(StageState::Game);
}

} // namespace game
