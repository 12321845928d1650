#pragma once

#include "engine/async/Task.h"

namespace engine {

// Completes after `ms` milliseconds of real time (the time scale does not stretch it), resumed
// in the current scheduler's Update. ms <= 0 completes at once. Without a current scheduler
// the task fails with std::logic_error.
Task<void> Delay(int ms);

} // namespace engine
