/*
 * Awaits the tasks in list order, holding back the first failure so that the later ones are still
 * awaited.
 */
#include "engine/async/WhenAll.h"

#include <exception>

namespace engine {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (const Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace engine
