#pragma once

#include "engine/async/Task.h"

#include <vector>

namespace engine {

// Completes once every task has ended. If any failed, it fails with the first failure in list
// order (the others count as seen).
Task<void> WhenAll(std::vector<Task<void>> tasks);

} // namespace engine
