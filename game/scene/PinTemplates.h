#pragma once

#include "engine/core/Template.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinType.h"

#include <memory>
#include <vector>

namespace game::scene {

// The physics layer of the pins' colliders.
inline constexpr int kPinsLayer = 8;
inline constexpr const char* kPinsLayerName = "Pins";

// The pin of one kind: body, kind ring, owner marker, points label, crown, collider and the
// fight it plays when attacked (a guard for enemies, a castle for enemy-add pins, a flag for
// multipliers). One template per kind, made once.
const std::shared_ptr<engine::Template>& PinTemplate(PinType type);

// Every kind with its template, as the level loader and the editor take them.
std::vector<LevelLoader::PinMap> PinMaps();

} // namespace game::scene
