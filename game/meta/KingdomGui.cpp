/*
 * Copies the building percent into a progress bar, first from the save and then from each
 * announced change until destruction.
 */
#include "game/meta/KingdomGui.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"

namespace game {

void KingdomGui::OnFirstActive() {
    if (!_progressBar)
        engine::Log::Warning("KingdomGui on \"" + Owner().Name() +
                             "\" has no progress bar; the building percent is not shown");
    // The event brings only later changes; without this call the bar would not show the saved
    // percent until the next one.
    OnBuildingPercentChanged(GameSave::BuildingPercent());
    EventsManager::OnBuildingPercentChanged.Subscribe(this, &KingdomGui::OnBuildingPercentChanged);
    subscribed_ = true;
}

void KingdomGui::OnDestroyed() {
    // Nothing was subscribed if the component never became active.
    if (!subscribed_)
        return;
    EventsManager::OnBuildingPercentChanged.Unsubscribe(this,
                                                        &KingdomGui::OnBuildingPercentChanged);
    subscribed_ = false;
}

void KingdomGui::OnBuildingPercentChanged(float percent) {
    if (ProgressBar* bar = _progressBar.Get())
        bar->Set(percent);
}

} // namespace game
