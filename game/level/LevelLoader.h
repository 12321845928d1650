#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vec3.h"
#include "game/level/LevelModel.h"
#include "game/level/PinList.h"
#include "game/level/PinType.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class PinPoint;

// Turns a level record into pins under its container and manages them while the level lasts:
// finds the entry pin, moves the level, hides and shows its pins, frames it, and at the end
// hands the last pin the hero reached over to the menu world. One in the scene.
class LevelLoader : public engine::Component {
public:
    // The pin template of one kind; its root carries the PinPoint.
    struct PinMap {
        PinType Type = PinType::Neutral;
        std::shared_ptr<engine::Template> Prefab;
    };

    // Designer values.
    engine::Handle<engine::Transform> _containter; // parent of the level's pins
    std::vector<PinMap> _pinPrefabs;

    // The pins of the current level, in record order: one list for the loader's whole life,
    // refilled by each load; the stage and the connector keep this very list.
    const SharedPinList CreatedPins = std::make_shared<PinList>();

    const LevelModel& Model() const { return _model; }

    // Replaces the level: the record, the container emptied (at the end of the frame), the
    // record's pins created.
    void LoadStage(LevelModel model);
    // Throws LevelLoadError for a kind without a template.
    void CreatePins(const LevelModel& model);
    const PinMap* GetPinMap(PinType type) const { return FindPinMap(_pinPrefabs, type); }
    // The first map of `type` in `maps`; none without one.
    static const PinMap* FindPinMap(const std::vector<PinMap>& maps, PinType type);
    // The pin of `record` from its kind's template, under `parent` at the record's world
    // position, with its points and crown. Throws LevelLoadError for a kind without a
    // template, or a template that makes no pin.
    static PinPoint* CreatePin(const std::vector<PinMap>& maps, const LevelModel::PinModel& record,
                               engine::Transform* parent);
    // The entry pin; none when the record's index is past the pins.
    PinPoint* GetFirstPin() const;
    // Moves the whole level; shifts add up over levels.
    void ShiftLevel(engine::Vec3 dpos);
    // The entry pin's position plus the record's camera shift; zero without an entry pin.
    engine::Vec3 GetCameraPos() const;
    // Pops in every hidden pin.
    void ShowPins();
    // Hides every pin but `except` (none: every pin).
    void HidePins(PinPoint* except);
    // The last pin reached becomes the menu pin; the rest of the level hides.
    void FinishLevel();

private:
    LevelModel _model;
};

} // namespace game
