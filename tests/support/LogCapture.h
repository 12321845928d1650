#pragma once

#include "engine/log/Log.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine::testing {

// Collects what is logged while it lives and keeps it off the test output; echo goes back
// to what it was when the capture ends.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string message;
    };

    LogCapture() : echo_(Log::Echo()) {
        Log::SetEcho(false);
        id_ =
            Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
                lines_.push_back({type, message});
            });
    }
    ~LogCapture() {
        Log::RemoveListener(id_);
        Log::SetEcho(echo_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Every message, whatever its type, in the order written.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const Line& line : lines_)
            out.push_back(line.message);
        return out;
    }
    // Messages of any of `types`, in the order written.
    std::vector<std::string> Of(std::initializer_list<LogType> types) const {
        std::vector<std::string> out;
        for (const Line& line : lines_)
            if (std::find(types.begin(), types.end(), line.type) != types.end())
                out.push_back(line.message);
        return out;
    }
    std::vector<std::string> Of(LogType type) const { return Of({type}); }

    int Count(LogType type) const {
        int n = 0;
        for (const Line& line : lines_)
            n += line.type == type;
        return n;
    }
    // Lines of `type` that contain every one of `parts`.
    int CountWith(LogType type, const std::vector<std::string>& parts) const {
        int n = 0;
        for (const Line& line : lines_) {
            if (line.type != type)
                continue;
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.message.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }

private:
    bool echo_;
    Log::ListenerId id_ = 0;
    std::vector<Line> lines_;
};

} // namespace engine::testing
