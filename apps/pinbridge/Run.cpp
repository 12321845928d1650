#include "apps/pinbridge/Run.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/GameScenes.h"

#ifdef PB_HAVE_OPENAL
#include "engine/audio/OpenAlDevice.h"
#endif

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace app {

std::optional<int> ReadCommandLine(int argc, char** argv, Options& options) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pinbridge: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

// The content folder: next to the executable when installed, else the source tree's.
std::filesystem::path FindContent(const char* argv0) {
    if (const char* env = std::getenv("PINBRIDGE_CONTENT"); env && *env)
        return env;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0, ec);
    for (auto dir :
         {exe.parent_path() / "content", exe.parent_path() / "../share/pinbridge/content"})
        if (std::filesystem::is_directory(dir, ec))
            return dir;
    return PB_SOURCE_CONTENT_DIR;
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool StopAsked() {
    return g_stop;
}

int SetUp(const Options& options, const char* argv0) {
    if (options.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options.dataDir, ec);
        if (!std::filesystem::is_directory(*options.dataDir, ec)) {
            std::fprintf(stderr, "pinbridge: cannot use \"%s\" as the data folder\n",
                         options.dataDir->c_str());
            return 1;
        }
        engine::DataFolder::Set(*options.dataDir);
    }
    engine::KeyValueStore::OpenGlobal(engine::DataFolder::Get());
    engine::Resources::SetContentRoot(FindContent(argv0));
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromClock();
    game::RegisterGameScenes();
    game::scene::SetConsoleWanted(options.console);
    return 0;
}

void OpenSound(bool wanted) {
    if (!wanted)
        return;
#ifdef PB_HAVE_OPENAL
    if (auto device = engine::OpenAlDevice::TryOpen())
        engine::AudioSystem::SetDevice(std::move(device));
#else
    engine::Log::Info("Audio: this build has no sound device, playing silent");
#endif
}

bool LoadScene(engine::Runtime& runtime, const std::string& name) {
    runtime.LoadScene(name);
    if (runtime.ActiveSceneName() == name)
        return true;
    std::fprintf(stderr, "pinbridge: there is no scene \"%s\"\n", name.c_str());
    return false;
}

game::AutoPlayer::Settings AutoPlayerSettings(const Options& options) {
    game::AutoPlayer::Settings settings;
    settings.runs = options.autoplay.value_or(1);
    settings.blunder = options.blunder;
    return settings;
}

int RunHeadless(const Options& options) {
    OpenSound(options.sound);
    engine::Runtime runtime;
    if (!LoadScene(runtime, options.scene))
        return 1;
    if (options.autoplay) {
        int code = game::AutoPlayer(runtime, AutoPlayerSettings(options), std::cout).Play();
        engine::AudioSystem::SetDevice(nullptr);
        return code;
    }
    long long frames = 0;
    while (!g_stop && (!options.frames || frames < *options.frames)) {
        runtime.Step();
        ++frames;
    }
    engine::Log::Info("Headless run ended after " + std::to_string(frames) + " frames, " +
                      std::to_string(runtime.GetClock().GameTime()) + " s of game time");
    engine::AudioSystem::SetDevice(nullptr); // closes the sound card before the process ends
    return 0;
}

} // namespace app
