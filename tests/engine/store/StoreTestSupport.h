#pragma once

#include "engine/log/Log.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("pb-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(stamp));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct LogLine {
    LogType type;
    std::string message;
};

// Collects log lines and keeps them off the console.
class LogCapture {
public:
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

    const std::vector<LogLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    int Count(LogType type) const {
        int n = 0;
        for (const auto& line : lines_)
            n += line.type == type;
        return n;
    }
    // Lines of `type` that contain every one of `parts`.
    int CountWith(LogType type, const std::vector<std::string>& parts) const {
        int n = 0;
        for (const auto& line : lines_) {
            if (line.type != type)
                continue;
            bool all = true;
            for (const auto& part : parts)
                all = all && line.message.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }

private:
    bool echo_;
    Log::ListenerId id_ = 0;
    std::vector<LogLine> lines_;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace engine::testing
