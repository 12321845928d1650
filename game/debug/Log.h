#pragma once

#include "engine/log/Log.h"

#include <string>

namespace game {

// One captured log message. Inside namespace game this name hides the engine's log: game code
// that includes this header writes engine::Log for the latter.
struct Log {
    std::string message;
    // Stored with the message; the console does not show it.
    std::string stackTrace;
    engine::LogType logType = engine::LogType::Log;
};

} // namespace game
