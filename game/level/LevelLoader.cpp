/*
 * Builds a level's pins from its record and keeps them in one shared list that the other methods
 * work through. Loading stores the record, clears the container and refills the list in record
 * order, so FirstPinIndex can index the list directly. The entry pin and camera lookups depend on
 * that match, so they belong after a load and before FinishLevel, which takes a pin out of the
 * list.
 */
#include "game/level/LevelLoader.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/bridge/BridgeConnector.h"
#include "game/level/LevelLoadError.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"
#include "game/util/TransformExtentions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

void LevelLoader::LoadStage(LevelModel model) {
    _model = std::move(model);
    if (engine::Transform* container = _containter.Get())
        TransformExtentions::DeleteChildrens(*container, true);
    // Reads the stored copy, because the parameter has already been moved from.
    CreatePins(_model);
}

void LevelLoader::CreatePins(const LevelModel& model) {
    // Emptied in place, never replaced, since other holders share this list. If a later pin fails,
    // the ones already created stay in it.
    CreatedPins->clear();
    for (std::size_t i = 0; i < model.Pins.size(); ++i) {
        try {
            CreatedPins->push_back(CreatePin(_pinPrefabs, model.Pins[i], _containter.Get()));
        } catch (const LevelLoadError& error) {
            // Adds the record index to the message, so a failure on the third pin starts with
            // "Pins[2]: ".
            throw LevelLoadError("Pins[" + std::to_string(i) + "]: " + error.what());
        }
    }
}

const LevelLoader::PinMap* LevelLoader::FindPinMap(const std::vector<PinMap>& maps, PinType type) {
    auto it = std::find_if(maps.begin(), maps.end(),
                           [type](const PinMap& map) { return map.Type == type; });
    // The result points into the caller's vector and is valid only until that vector changes.
    return it == maps.end() ? nullptr : &*it;
}

PinPoint* LevelLoader::CreatePin(const std::vector<PinMap>& maps,
                                 const LevelModel::PinModel& record, engine::Transform* parent) {
    const PinMap* map = FindPinMap(maps, record.Type);
    if (!map || !map->Prefab)
        throw LevelLoadError("no pin template for kind " + std::string(PinTypeName(record.Type)));
    engine::SceneObject* copy = map->Prefab->Instantiate(parent);
    PinPoint* pin = copy ? copy->GetComponent<PinPoint>() : nullptr;
    if (!pin)
        throw LevelLoadError("the template \"" + map->Prefab->Name() + "\" makes no pin");
    // Set after parenting, so the record's world position holds wherever earlier shifts left the
    // container.
    copy->GetTransform().SetPosition(record.P);
    pin->SetStartPoints(record.Score);
    pin->SetCrown(record.IfHasCrown);
    return pin;
}

PinPoint* LevelLoader::GetFirstPin() const {
    const int index = _model.FirstPinIndex;
    if (index < 0)
        throw LevelLoadError("FirstPinIndex is " + std::to_string(index) +
                             ": an index cannot be negative");
    // With three pins, index 3 gives null while -1 throws above.
    if (static_cast<std::size_t>(index) >= CreatedPins->size())
        return nullptr;
    return (*CreatedPins)[static_cast<std::size_t>(index)].Get();
}

void LevelLoader::ShiftLevel(engine::Vec3 dpos) {
    if (engine::Transform* container = _containter.Get())
        container->SetPosition(container->Position() + dpos);
}

engine::Vec3 LevelLoader::GetCameraPos() const {
    const int index = _model.FirstPinIndex;
    // Unlike GetFirstPin, a negative index gives zero here instead of throwing.
    if (index < 0 || static_cast<std::size_t>(index) >= CreatedPins->size())
        return {};
    const PinPoint* entry = (*CreatedPins)[static_cast<std::size_t>(index)].Get();
    if (!entry)
        return {};
    const engine::Vec3 shift =
        _model.CameraShift ? engine::Vec3(*_model.CameraShift) : engine::Vec3{};
    return entry->Position() + shift;
}

void LevelLoader::ShowPins() {
    for (const engine::Handle<PinPoint>& pin : *CreatedPins)
        if (pin)
            pin->Show(0);
}

void LevelLoader::HidePins(PinPoint* except) {
    for (const engine::Handle<PinPoint>& pin : *CreatedPins)
        if (pin && pin.Get() != except)
            pin->Hide(0);
}

void LevelLoader::FinishLevel() {
    BridgeConnector* connector = BridgeConnector::Instance.Get();
    PinPoint* last = connector ? connector->LastConnectedPin.Get() : nullptr;
    if (last) {
        // Removed before HidePins runs, so the pin handed to the menu stays visible.
        std::erase(*CreatedPins, engine::Handle<PinPoint>(last));
        if (MenuPinController* menu = MenuPinController::Instance.Get())
            menu->ChangeMenuPin(last);
    }
    HidePins(nullptr);
}

} // namespace game
