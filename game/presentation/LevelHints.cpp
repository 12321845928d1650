/*
 * Chooses the hints for a loaded level, lays out the band for them and shows them once play
 * starts. OnLevelLoaded fills pending_ and sizes the band while the panels are still hidden; the
 * change to StageState::Game then fills the panels and saves the hints as seen. Entry i of
 * pending_ belongs to _panels[i], and both steps rely on that pairing. pending_ points into
 * _hints, so that list must not change while hints wait.
 */
#include "game/presentation/LevelHints.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LandscapePlacement.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelNameHelper.h"
#include "game/level/PinPoint.h"
#include "game/presentation/HintPanel.h"
#include "game/presentation/HintSeen.h"
#include "game/ui/ShowWithLevel.h"

namespace game {

void LevelHints::OnCreated() {
    EventsManager::OnLevelLoaded.Subscribe(this, &LevelHints::OnLevelLoaded);
    EventsManager::OnStageStateChanged.Subscribe(this, &LevelHints::OnStageStateChanged);
    EventsManager::OnGameStateChanged.Subscribe(this, &LevelHints::OnGameStateChanged);
    subscribed_ = true;
    Close();
}

void LevelHints::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnLevelLoaded.Unsubscribe(this, &LevelHints::OnLevelLoaded);
    EventsManager::OnStageStateChanged.Unsubscribe(this, &LevelHints::OnStageStateChanged);
    EventsManager::OnGameStateChanged.Unsubscribe(this, &LevelHints::OnGameStateChanged);
    subscribed_ = false;
}

bool LevelHints::IfShows(Mechanic mechanic, const PinPoint& pin) {
    switch (mechanic) {
    case Mechanic::Multiplier:
        return pin.Type() == PinType::MultX2 || pin.Type() == PinType::MultX3;
    case Mechanic::Castle:
        return pin.Type() == PinType::EnemyAdd;
    case Mechanic::CrownEnemy:
        // Both conditions must hold: a crown on a pin of another type does not bring this
        // mechanic.
        return pin.Type() == PinType::Enemy && pin.IfHasCrown();
    }
    return false;
}

void LevelHints::OnLevelLoaded(const SharedPinList& pins) {
    // Drops hints left from a level that never became playable. They were not marked as seen, so
    // they can be chosen again.
    Close();
    for (const Hint& hint : _hints) {
        // With two panels and three new mechanics, the first two in _hints order are taken and the
        // third stays unseen.
        if (pending_.size() >= _panels.size())
            break; // the rest wait for a later level that brings them
        if (HintSeen::IfSeen(hint.key) || !pins)
            continue;
        for (const engine::Handle<PinPoint>& pin : *pins)
            if (pin && IfShows(hint.mechanic, *pin)) {
                pending_.push_back(&hint);
                // One matching pin is enough; going on would queue the same hint once per pin.
                break;
            }
    }
    const ShowWithLevel* tutorial = _tutorial.Get();
    const bool withTutorial =
        tutorial && LevelNameHelper::GetLevelFileName() == tutorial->_levelName;
    engine::SceneObject* band = _band.Get();
    // With nothing to show, the band stays off as Close left it and takes no room from the level.
    if (!band || (pending_.empty() && !withTutorial))
        return;

    // Rows from the bottom: the tutorial's hint, then the mechanics' in list order.
    float y = _margin;
    if (engine::SceneObject* hint = _tutorialHint.Get())
        if (withTutorial) {
            // `y` is the bottom edge of the next row, while positions are row centres. With the
            // default sizes the tutorial row is centred at 16 + 90 = 106 and `y` becomes 212; one
            // panel is then centred at 287, and the band ends 378 high.
            hint->GetTransform().SetLocalPosition({0, y + _tutorialHeight * 0.5f, 0});
            y += _tutorialHeight + _margin;
        }
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (HintPanel* panel = _panels[i].Get()) {
            panel->GetTransform().SetLocalPosition({0, y + _panelHeight * 0.5f, 0});
            y += _panelHeight + _margin;
        }
    if (auto* rect = band->GetComponent<engine::UiRect>())
        rect->size.y = y;
    // A band placed apart for each screen shape keeps its height through a turn of the screen.
    if (auto* placement = band->GetComponent<engine::LandscapePlacement>()) {
        placement->portrait.size.y = y;
        placement->landscape.size.y = y;
    }
    band->SetActive(true);
}

void LevelHints::OnStageStateChanged(StageState state) {
    switch (state) {
    case StageState::Game:
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (HintPanel* panel = _panels[i].Get()) {
                // A hint is saved as seen only where a panel really showed it; one whose panel is
                // missing can come again in a later level.
                panel->Show(pending_[i]->text);
                HintSeen::MarkSeen(pending_[i]->key);
            }
        // Emptied so that a return to StageState::Game, after a pause for instance, does not show
        // the hints again.
        pending_.clear();
        break;
    case StageState::Win:
    case StageState::Lose:
        Close();
        break;
    case StageState::Pause:
    // Hints already on screen stay through these states.
    case StageState::Wait:
        break;
    }
}

void LevelHints::OnGameStateChanged(GameState state) {
    // Out of a level (the kingdom, the menu after an abandoned start): nothing to reserve.
    if (state != GameState::Stage)
        Close();
}

void LevelHints::Close() {
    pending_.clear();
    for (const engine::Handle<HintPanel>& handle : _panels)
        if (HintPanel* panel = handle.Get()) {
            panel->Hide();
            panel->Owner().SetActive(false);
        }
    if (engine::SceneObject* band = _band.Get())
        band->SetActive(false);
}

} // namespace game
