#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

// The process-wide log. Lines go to the listeners (in the order they were added) and,
// unless echo is off, to standard error.
class Log {
public:
    using Listener =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType)>;
    using ListenerId = int;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Assert(std::string_view message) { Write(LogType::Assert, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }
    // Writes the failure held by `error` (or "unknown exception") with severity Exception.
    static void Exception(const std::exception_ptr& error);

    static ListenerId AddListener(Listener listener);
    static void RemoveListener(ListenerId id);

    static void SetEcho(bool echo);
    static bool Echo();

    static const char* TypeName(LogType type);
};

} // namespace engine
