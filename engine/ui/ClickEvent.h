#pragma once

#include "engine/ui/ListenerList.h"

namespace engine {

// What a button calls when it is clicked.
using ClickEvent = ListenerList<>;

} // namespace engine
