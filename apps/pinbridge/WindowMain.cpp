// pinbridge-window: the game in a desktop window, or a screenshot drawn offscreen. pinbridge
// hands its command line over to this program for everything but --headless, so a headless
// run never loads the window system's and the graphics driver's libraries.

#include "apps/pinbridge/BusyScene.h"
#include "apps/pinbridge/Options.h"
#include "apps/pinbridge/Run.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Screen.h"
#include "engine/draw/DynamicResolution.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Key.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/GlfwWindow.h"
#include "engine/window/OffscreenTarget.h"
#include "engine/window/PngFile.h"
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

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
    case game::AutoPlayer::Progress::Stopped:
        return app::StopExitCode();
    }
    return std::nullopt;
}

// The 3D scene's resolution follows how long frames take (a software renderer cannot hold the
// window's full size); the log says where it settles.
void FollowFrameTimes(engine::DynamicResolution& resolution, engine::GlRenderer& renderer,
                      std::int64_t frameNs) {
    if (!resolution.AddFrame(frameNs))
        return;
    renderer.SetSceneScale(resolution.Scale());
    engine::Log::Info("Window: the scene drawn at " +
                      std::to_string(static_cast<int>(std::lround(resolution.Scale() * 100))) +
                      " % of the window's resolution");
}

// Frames on the real clock until the window closes, --frames are done or the player ends.
int PlayInWindow(engine::GlfwWindow& window, engine::Runtime& runtime, engine::GlRenderer& renderer,
                 game::AutoPlayer* player, const app::Options& options) {
    using SteadyClock = std::chrono::steady_clock;
    long long frames = 0;
    std::int64_t delta = runtime.FixedStepNs(); // the first frame has no previous one to time
    engine::DynamicResolution resolution;
    const SteadyClock::time_point start = SteadyClock::now();
    SteadyClock::time_point last = start;
    while (!app::StopAsked() && !window.ShouldClose() &&
           (!options.frames || frames < *options.frames)) {
        window.PollEvents();
        if (window.Minimised()) {
            // Nothing to see: the game waits instead of spinning, and resumes with a short frame.
            window.WaitEvents(0.1);
            last = SteadyClock::now();
            delta = runtime.FixedStepNs();
            resolution.Restart();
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
        FollowFrameTimes(resolution, renderer, delta);
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f",
                  seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
    engine::Log::Info("Window run ended after " + std::to_string(frames) + " frames, " +
                      std::to_string(runtime.GetClock().GameTime()) + " s of game time, " + rate +
                      " frames per second");
    if (app::StopAsked()) {
        app::ReportStop(frames);
        return app::StopExitCode();
    }
    return 0;
}

// The window shows why there is no game until it is closed, Esc is pressed or a stop is asked;
// exit 1, as any start refused.
int ShowBusy(engine::GlfwWindow& window, const std::string& message) {
    app::RegisterBusyScene(message);
    std::string error;
    engine::Runtime runtime;
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(error);
    if (!renderer) {
        std::fprintf(stderr, "pinbridge: cannot draw: %s\n", error.c_str());
        return 1;
    }
    runtime.AddSystem(engine::Runtime::Phase::Render, renderer.get());
    runtime.GetInput().SetSource(&window.Input());
    if (app::LoadScene(runtime, app::kBusyScene)) {
        while (!app::StopAsked() && !window.ShouldClose() &&
               !runtime.GetInput().KeyDown(engine::Key::Escape)) {
            // Nothing moves: frames only when something happens, or twice a second.
            window.WaitEvents(0.5);
            window.BindFramebuffer();
            runtime.Frame(runtime.FixedStepNs());
            window.SwapBuffers();
        }
    }
    runtime.GetInput().SetSource(nullptr);
    runtime.RemoveSystem(renderer.get());
    return 1;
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
    while (frames < wanted && !app::StopAsked()) {
        if (std::optional<int> end = AutoPlayerTurn(player)) {
            code = *end;
            break;
        }
        runtime.Step();
        ++frames;
    }
    if (app::StopAsked()) {
        app::ReportStop(frames);
        return app::StopExitCode(); // and no screenshot written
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
    std::string busy;
    if (int code = app::SetUp(options, argv0, screenshot ? nullptr : &busy))
        return busy.empty() ? code : ShowBusy(*window, busy);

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
        app::OpenSound(screenshot ? options.sound : true);
        if (app::LoadScene(runtime, options.scene)) {
            std::optional<game::AutoPlayer> player;
            if (options.autoplay)
                player.emplace(runtime, app::AutoPlayerSettings(options), std::cout);
            else if (!screenshot)
                runtime.GetInput().SetSource(&window->Input());
            game::AutoPlayer* playing = player ? &*player : nullptr;
            code = screenshot ? TakeScreenshot(*target, *renderer, runtime, playing, options)
                              : PlayInWindow(*window, runtime, *renderer, playing, options);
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

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (std::optional<int> code = app::ReadCommandLine(argc, argv, options))
        return *code;
    app::CatchStopSignals();
    if (!options.headless)
        return RunDrawn(options, argv[0]);
    // Run directly with --headless, it plays as pinbridge does.
    if (int code = app::SetUp(options, argv[0]))
        return code;
    return app::RunHeadless(options);
}
