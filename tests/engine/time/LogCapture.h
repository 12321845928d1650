/*
 * Listens to the engine log from construction to destruction and stores each message with its
 * type, so a test can ask afterwards what was logged.
 */
#pragma once

#include "engine/log/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace pbtest {

// Collects what is logged while it lives, and keeps it off the test output.
class LogCapture {
public:
    struct Line {
        std::string message;
        engine::LogType type;
    };

    LogCapture() : echo_(engine::Log::Echo()) {
        engine::Log::SetEcho(false);
        id_ = engine::Log::AddListener(
            [this](const std::string& message, const std::string&, engine::LogType type) {
                lines_.push_back({message, type});
            });
    }
    ~LogCapture() {
        // Unhook before the members go, since the listener writes to lines_. Then put back the
        // echo setting found at construction, which may have been off.
        engine::Log::RemoveListener(id_);
        engine::Log::SetEcho(echo_);
    }
    // The listener holds this, and a copy would remove the same listener a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Of(engine::LogType type) const {
        std::vector<std::string> out;
        for (const Line& l : lines_)
            if (l.type == type)
                out.push_back(l.message);
        return out;
    }
    void Clear() { lines_.clear(); }

private:
    engine::Log::ListenerId id_ = 0;
    bool echo_;
    std::vector<Line> lines_;
};

} // namespace pbtest
