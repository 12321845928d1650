#pragma once

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace engine {

// Runs game code called from the engine; a failure is logged with severity Exception and
// the caller goes on, so one faulty component cannot stop the frame.
template <class F> void RunGuarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown exception");
    }
}

} // namespace engine
