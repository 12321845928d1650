/*
 * Sends each log line to the browser console function that matches its type, through one listener
 * registered with the log.
 */
#include "engine/web/BrowserConsole.h"

#include "engine/log/Log.h"

#include <emscripten/console.h>

#include <string>

namespace engine::BrowserConsole {

void Attach() {
    Log::SetEcho(false);
    Log::AddListener([](const std::string& message, const std::string& stackTrace, LogType type) {
        std::string line = std::string("[") + Log::TypeName(type) + "] " + message;
        // The trace joins the same string, so message and trace show as one console entry at one
        // level.
        if (!stackTrace.empty())
            line += "\n" + stackTrace;
        switch (type) {
        case LogType::Log:
            emscripten_console_log(line.c_str());
            break;
        case LogType::Warning:
            emscripten_console_warn(line.c_str());
            break;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            emscripten_console_error(line.c_str());
            break;
        }
    });
}

} // namespace engine::BrowserConsole
