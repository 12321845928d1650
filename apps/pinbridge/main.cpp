#include "apps/pinbridge/Options.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/scene/GameScenes.h"

#ifdef PB_HAVE_OPENAL
#include "engine/audio/OpenAlDevice.h"
#endif
#ifdef PB_HAVE_WINDOW
#include "engine/core/Screen.h"
#include "engine/gl/GlRenderer.h"
#include "engine/window/GlfwWindow.h"
#include "engine/window/OffscreenTarget.h"
#include "engine/window/PngFile.h"
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The sound card when asked for and there is one; otherwise the silent device stays.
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

// Loads the scene asked for; false, having said so, when there is none of that name.
bool LoadScene(engine::Runtime& runtime, const std::string& name) {
    runtime.LoadScene(name);
    if (runtime.ActiveSceneName() == name)
        return true;
    std::fprintf(stderr, "pinbridge: there is no scene \"%s\"\n", name.c_str());
    return false;
}

game::AutoPlayer::Settings AutoPlayerSettings(const app::Options& options) {
    game::AutoPlayer::Settings settings;
    settings.runs = options.autoplay.value_or(1);
    settings.blunder = options.blunder;
    return settings;
}

int RunHeadless(const app::Options& options) {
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

// The data folder, the saved values, the content and the scenes; 0 when all is in place.
int SetUp(const app::Options& options, const char* argv0) {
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
    return 0;
}

#ifdef PB_HAVE_WINDOW

// A stall (a dragged window, a breakpoint) is one long frame at most this long, so the game
// does not jump; the rope and the bodies simulate in fixed substeps within it anyway.
constexpr std::int64_t kMaxFrameNs = engine::Clock::kNsPerSecond / 15;

// The built-in player's turn before a frame, when it plays: its exit code once it is done or
// stuck.
std::optional<int> AutoPlayerTurn(game::AutoPlayer* player) {
    if (!player)
        return std::nullopt;
    switch (player->Tick()) {
    case game::AutoPlayer::Progress::Playing:
        return std::nullopt;
    case game::AutoPlayer::Progress::Done:
        return 0;
    case game::AutoPlayer::Progress::Stuck:
        return 1;
    }
    return std::nullopt;
}

// Frames on the real clock until the window closes, --frames are done or the player ends.
int PlayInWindow(engine::GlfwWindow& window, engine::Runtime& runtime, game::AutoPlayer* player,
                 const app::Options& options) {
    using SteadyClock = std::chrono::steady_clock;
    long long frames = 0;
    std::int64_t delta = runtime.FixedStepNs(); // the first frame has no previous one to time
    SteadyClock::time_point last = SteadyClock::now();
    while (!g_stop && !window.ShouldClose() && (!options.frames || frames < *options.frames)) {
        window.PollEvents();
        if (window.Minimised()) {
            // Nothing to see: the game waits instead of spinning, and resumes with a short frame.
            window.WaitEvents(0.1);
            last = SteadyClock::now();
            delta = runtime.FixedStepNs();
            continue;
        }
        if (std::optional<int> code = AutoPlayerTurn(player))
            return *code;
        window.BindFramebuffer();
        runtime.Frame(delta);
        window.SwapBuffers();
        ++frames;
        const SteadyClock::time_point now = SteadyClock::now();
        delta = std::clamp<std::int64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count(), 0,
            kMaxFrameNs);
        last = now;
    }
    engine::Log::Info("Window run ended after " + std::to_string(frames) + " frames, " +
                      std::to_string(runtime.GetClock().GameTime()) + " s of game time");
    return 0;
}

// Frames on the fixed step, the same a headless run with these options makes, then the scene
// as they left it drawn into the target and saved. Only that picture is drawn: the frames
// before it would show nothing in the file, and software drawing is slow.
int TakeScreenshot(engine::OffscreenTarget& target, engine::GlRenderer& renderer,
                   engine::Runtime& runtime, game::AutoPlayer* player,
                   const app::Options& options) {
    const long long wanted = options.frames.value_or(app::kScreenshotFrames);
    long long frames = 0;
    int code = 0;
    while (frames < wanted && !g_stop) {
        if (std::optional<int> end = AutoPlayerTurn(player)) {
            code = *end;
            break;
        }
        runtime.Step();
        ++frames;
    }
    if (g_stop) {
        std::fprintf(stderr, "pinbridge: stopped after %lld frames; no screenshot written\n",
                     frames);
        return 1;
    }
    target.Bind();
    renderer.Step(runtime.GetScene(), runtime.GetClock());
    std::string error;
    if (!engine::WritePng(*options.screenshot, target.Width(), target.Height(), target.ReadPixels(),
                          error)) {
        std::fprintf(stderr, "pinbridge: screenshot: %s\n", error.c_str());
        return 1;
    }
    engine::Log::Info("Screenshot: " + *options.screenshot + " (" + std::to_string(target.Width()) +
                      " x " + std::to_string(target.Height()) + ") after " +
                      std::to_string(frames) + " frames, " +
                      std::to_string(runtime.GetClock().GameTime()) + " s of game time");
    return code;
}

// The window game, or a screenshot drawn in a hidden window's context.
int RunDrawn(const app::Options& options, const char* argv0) {
    const bool screenshot = options.screenshot.has_value();
    engine::WindowSettings settings;
    if (screenshot) {
        // Only its context is used: the pictures go to a target of their own size.
        settings.visible = false;
        settings.resizable = false;
        settings.width = settings.height = 64;
        settings.samples = 0;
        settings.vsync = false;
        settings.drivesScreen = false;
    } else if (options.size) {
        settings.width = options.size->width;
        settings.height = options.size->height;
    }
    std::string error;
    std::unique_ptr<engine::GlfwWindow> window = engine::GlfwWindow::Open(settings, error);
    if (!window) {
        std::fprintf(stderr,
                     "pinbridge: no display to open a window on (%s); run with --headless to "
                     "play without one\n",
                     error.c_str());
        return 2;
    }
    if (int code = SetUp(options, argv0))
        return code;

    std::unique_ptr<engine::OffscreenTarget> target;
    if (screenshot) {
        const app::Size size = options.size.value_or(app::kScreenshotSize);
        engine::Screen::SetSize(size.width, size.height);
        target = engine::OffscreenTarget::Create(size.width, size.height, 4, error);
        if (!target) {
            std::fprintf(stderr, "pinbridge: screenshot: %s\n", error.c_str());
            return 1;
        }
    }
    int code = 1;
    {
        engine::Runtime runtime;
        std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(error);
        if (!renderer) {
            std::fprintf(stderr, "pinbridge: cannot draw: %s\n", error.c_str());
            return 1;
        }
        if (!screenshot)
            runtime.AddSystem(engine::Runtime::Phase::Render, renderer.get());
        OpenSound(screenshot ? options.sound : true);
        if (LoadScene(runtime, options.scene)) {
            std::optional<game::AutoPlayer> player;
            if (options.autoplay)
                player.emplace(runtime, AutoPlayerSettings(options), std::cout);
            else if (!screenshot)
                runtime.GetInput().SetSource(&window->Input());
            game::AutoPlayer* playing = player ? &*player : nullptr;
            code = screenshot ? TakeScreenshot(*target, *renderer, runtime, playing, options)
                              : PlayInWindow(*window, runtime, playing, options);
        }
        // Everything was saved as it changed. The renderer gives back its GL objects while the
        // context is still current; the scene goes with the runtime, the window last.
        runtime.GetInput().SetSource(nullptr);
        runtime.RemoveSystem(renderer.get());
        renderer.reset();
        engine::AudioSystem::SetDevice(nullptr);
    }
    target.reset();
    return code;
}

#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pinbridge: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!options.headless) {
#ifdef PB_HAVE_WINDOW
        return RunDrawn(options, argv[0]);
#else
        std::fputs("pinbridge: this build has no window; run it with --headless (see --help)\n",
                   stderr);
        return 2;
#endif
    }
    if (int code = SetUp(options, argv[0]))
        return code;
    return RunHeadless(options);
}
