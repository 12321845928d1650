// The save file: the format reader and writer on any text, then (for one input in sixteen) the
// whole open-and-recover path of KeyValueStore on a file holding it, in a folder of its own in
// memory (/dev/shm).
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFormat.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <variant>

namespace {

bool SameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
    if (a.index() != b.index())
        return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::isnan(*f) ? std::isnan(g) : *f == g;
    }
    return a == b;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path f = base / ("pb-fuzz-store-" + std::to_string(::getpid()));
        // libFuzzer ends a timed run without the exit handlers, so each run clears what
        // runs that are gone left behind.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("pb-fuzz-store-", 0) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + 14, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // What the reader accepts, the writer writes and the reader reads back the same.
    engine::StoreParseResult parsed = engine::StoreFormat::Parse(text);
    if (parsed.ok) {
        const engine::StoreParseResult again =
            engine::StoreFormat::Parse(engine::StoreFormat::Write(parsed.contents));
        if (!again.ok || again.contents.entries.size() != parsed.contents.entries.size())
            __builtin_trap();
        for (const auto& [key, value] : parsed.contents.entries) {
            auto it = again.contents.entries.find(key);
            if (it == again.contents.entries.end() || !SameValue(value, it->second))
                __builtin_trap();
        }
    } else if (parsed.error.empty()) {
        __builtin_trap();
    }

    // The store opens on anything and saves a change; the next open has it. The file system
    // makes this path a hundred times slower than the format, so it runs for one input in
    // sixteen, picked by the input's own bytes so a crash replays.
    std::uint32_t pick = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        pick = (pick ^ data[i]) * 16777619u;
    if (pick % 16 != 0)
        return 0;
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    std::ofstream(folder / "prefs.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::KeyValueStore store(folder);
        store.SetInt("fuzz_level", 7);
        if (!store.Saved())
            __builtin_trap();
    }
    engine::KeyValueStore reopened(folder);
    if (reopened.GetInt("fuzz_level") != 7)
        __builtin_trap();
    return 0;
}
