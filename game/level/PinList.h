#pragma once

#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace game {

class PinPoint;

// The pins of the current level, in level-file order. The loader owns one such list for its
// whole life and hands out the list itself, so the stage and the connector see its changes.
using PinList = std::vector<engine::Handle<PinPoint>>;
using SharedPinList = std::shared_ptr<PinList>;

} // namespace game
