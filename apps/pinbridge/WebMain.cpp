// The browser game: the page's canvas drawn with WebGL 2, frames on the page's animation clock,
// touches, the mouse and keys from the page, sound through the toolchain's OpenAL, the phone's
// vibration, and progress kept in the browser's storage.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Screen.h"
#include "engine/draw/DynamicResolution.h"
#include "engine/gl/GlRenderer.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/web/BrowserConsole.h"
#include "engine/web/BrowserHaptics.h"
#include "engine/web/BrowserInput.h"
#include "engine/web/BrowserStorage.h"
#include "engine/web/CanvasMapping.h"
#include "engine/web/FramePacer.h"
#include "engine/web/WebAudio.h"
#include "game/autoplay/ScreenProbe.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/GameScenes.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/data";
constexpr const char* kContentFolder = "/content";
constexpr const char* kScene = "Game";

// As in the window: a stall is one frame of at most this long, so the game does not jump.
constexpr std::int64_t kMaxFrameNs = engine::Clock::kNsPerSecond / 15;

// Everything the page keeps between its frames. It lives as long as the page does: the page
// closing ends it, and every change was saved as it was made.
struct WebGame {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    engine::Runtime runtime;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::BrowserInput input{kCanvas};
    engine::FramePacer pacer{runtime.FixedStepNs(), kMaxFrameNs};
    engine::DynamicResolution resolution;
    engine::PixelSize buffer{0, 0}; // the canvas's drawing buffer as last set
    bool firstFrameDrawn = false;
    std::string probe; // pb_screen_probe's answer, kept until its next call
};

WebGame* g_game = nullptr;

// The game's screen follows the canvas's laid-out size at the screen's pixel density, so the
// layout and the touches are a phone's own and a rotation or a resized window just works. The
// drawing buffer has the same shape at a density capped for fill, and the renderer stretches
// what it draws over it.
void FitCanvas(WebGame& game) {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        !(cssWidth > 0) || !(cssHeight > 0))
        return; // not laid out (hidden): the last size stays
    const double ratio = emscripten_get_device_pixel_ratio();
    const engine::PixelSize screen = engine::DrawingBufferSize(cssWidth, cssHeight, ratio);
    const engine::PixelSize buffer =
        engine::DrawingBufferSize(cssWidth, cssHeight, engine::DrawingPixelRatio(ratio));
    if (buffer != game.buffer) {
        emscripten_set_canvas_element_size(kCanvas, buffer.width, buffer.height);
        game.buffer = buffer;
    }
    engine::Screen::SetSize(screen.width, screen.height);
    if (game.renderer)
        game.renderer->SetFramebufferSize(buffer.width, buffer.height);
    game.input.SetSizes(cssWidth, cssHeight, screen);
}

// The 3D scene's resolution follows how long frames take, so a phone that cannot fill its
// screen at 60 frames a second draws fewer pixels instead of fewer frames.
void FollowFrameTimes(WebGame& game, std::int64_t frameNs) {
    if (!game.resolution.AddFrame(frameNs) || !game.renderer)
        return;
    game.renderer->SetSceneScale(game.resolution.Scale());
    engine::Log::Info("Browser: the scene drawn at " +
                      std::to_string(static_cast<int>(std::lround(game.resolution.Scale() * 100))) +
                      " % of the canvas's resolution");
}

void Frame() {
    WebGame& game = *g_game;
    const std::optional<std::int64_t> delta = game.pacer.Next(emscripten_get_now());
    if (!delta)
        return; // hidden: nothing steps
    FollowFrameTimes(game, *delta);
    FitCanvas(game);
    game.runtime.Frame(*delta);
    if (!game.firstFrameDrawn && game.renderer) {
        game.firstFrameDrawn = true;
        // clang-format off
        EM_ASM({
            if (typeof Module["onFirstFrame"] === "function")
                Module["onFirstFrame"]();
        });
        // clang-format on
    }
}

// A hidden page steps no frames and makes no sound; back in view, the sound goes on and the
// first frame is a fixed step, not the time away. Whatever was held is let go of.
void SetHidden(WebGame& game, bool hidden) {
    game.pacer.SetHidden(hidden);
    game.resolution.Restart();
    if (hidden)
        game.input.ReleaseAll();
    engine::AudioSystem::Device().SetPaused(hidden);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    SetHidden(*static_cast<WebGame*>(userData), e->hidden != 0);
    return EM_FALSE;
}

// The browser may take the graphics context away (a phone short of memory, a driver reset).
// The game goes on undrawn meanwhile and draws again with fresh GL objects once it is back.
EM_BOOL OnContextLost(int, const void*, void* userData) {
    WebGame& game = *static_cast<WebGame*>(userData);
    if (game.renderer) {
        game.runtime.RemoveSystem(game.renderer.get());
        game.renderer.reset(); // its GL objects went with the context
    }
    engine::Log::Warning("Browser: the graphics context was lost; drawing resumes when it is back");
    return EM_TRUE; // asks the browser for it back
}

EM_BOOL OnContextRestored(int, const void*, void* userData) {
    WebGame& game = *static_cast<WebGame*>(userData);
    emscripten_webgl_make_context_current(game.context);
    std::string error;
    game.renderer = engine::GlRenderer::Create(error);
    if (!game.renderer) {
        engine::Log::Error("Browser: cannot draw again after the graphics context came back: " +
                           error);
        return EM_TRUE;
    }
    game.runtime.AddSystem(engine::Runtime::Phase::Render, game.renderer.get());
    game.renderer->SetSceneScale(game.resolution.Scale());
    game.buffer = {0, 0}; // the canvas's size is set again on the next frame
    engine::Log::Info("Browser: the graphics context is back");
    return EM_TRUE;
}

bool PageHidden() {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.hidden != 0;
}

// The page's canvas as a WebGL 2 context, current; 0 when the browser cannot give one.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext() {
    const double ratio = engine::DrawingPixelRatio(emscripten_get_device_pixel_ratio());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = ratio < engine::kMultisampleBelowPixelRatio ? EM_TRUE : EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0)
        return 0;
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        return 0;
    }
    return context;
}

// The page passes "--console" when its address asks for the testers' console (?console).
bool ConsoleAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--console")
            return true;
    return false;
}

// The saved progress from the browser's storage (copied back on every later write), the
// content package and the scenes.
void SetUp(bool console) {
    engine::DataFolder::Set(kDataFolder);
    engine::BrowserStorage::Restore(kDataFolder);
    engine::KeyValueStore::OpenGlobal(engine::DataFolder::Get());
    engine::Resources::SetContentRoot(kContentFolder);
    engine::Random::SeedFromClock();
    game::RegisterGameScenes();
    game::scene::SetConsoleWanted(console);
}

// clang-format off
EM_JS(void, TellPageStartFailed, (const char* why), {
    if (typeof Module["onStartFailed"] === "function")
        Module["onStartFailed"](UTF8ToString(why));
});
// clang-format on

// The page shows why the game did not start instead of its loading bar.
int StartFailed(const std::string& why) {
    engine::Log::Error("Browser: " + why);
    TellPageStartFailed(why.c_str());
    return 1;
}

} // namespace

// For the page's tests: where a finger would go now, in CSS pixels of the canvas from its
// top-left corner. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pb_screen_probe(void) {
    static std::string empty;
    if (!g_game) {
        empty = game::ScreenProbe::ToJson({});
        return empty.c_str();
    }
    WebGame& game = *g_game;
    const engine::CanvasMapping& canvas = game.input.Canvas();
    const game::ScreenProbe::View view = game::ScreenProbe::Look(game.runtime.GetScene());
    game.probe = game::ScreenProbe::ToJson(game::ScreenProbe::ToCss(
        view, static_cast<float>(canvas.CssWidth()), static_cast<float>(canvas.CssHeight())));
    return game.probe.c_str();
}

int main(int argc, char** argv) {
    engine::BrowserConsole::Attach();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = CreateContext();
    if (context == 0)
        return StartFailed("this browser gave no WebGL 2 context for the canvas");
    SetUp(ConsoleAsked(argc, argv));

    auto* game = new WebGame();
    game->context = context;
    std::string error;
    game->renderer = engine::GlRenderer::Create(error);
    if (!game->renderer) {
        delete game;
        return StartFailed("cannot draw: " + error);
    }
    g_game = game;
    game->runtime.AddSystem(engine::Runtime::Phase::Render, game->renderer.get());
    if (auto device = engine::OpenAlDevice::TryOpen())
        engine::AudioSystem::SetDevice(std::move(device));
    engine::Haptics::Set(std::make_unique<engine::BrowserHaptics>());

    // The first layout decides the screen the scene is built for.
    FitCanvas(*game);
    game->runtime.LoadScene(kScene);
    if (game->runtime.ActiveSceneName() != kScene)
        return StartFailed(std::string("there is no scene \"") + kScene + "\"");

    game->runtime.GetInput().SetSource(&game->input);
    game->input.onUserGesture = [game] {
        if (!game->pacer.Hidden())
            engine::ResumeSuspendedAudio();
    };
    emscripten_set_visibilitychange_callback(game, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, game, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, game, EM_FALSE, OnContextRestored);
    if (PageHidden())
        SetHidden(*game, true);

    engine::Log::Info("Browser: " + std::to_string(engine::Screen::Width()) + " x " +
                      std::to_string(engine::Screen::Height()) + " pixels drawn at " +
                      std::to_string(game->buffer.width) + " x " +
                      std::to_string(game->buffer.height));
    // On the page's animation frames; main returns and the page keeps the game running.
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
