/*
 * Prepares the process for a game and runs one without a window. SetUp must come first: it sets
 * the content root, claims the data folder, seeds the random source and registers the scenes, and
 * a non-zero result means the run must not start. A first stop signal only leaves its number in
 * g_signal; the headless loop polls it through StopAsked and so ends between frames, and the
 * built-in player is handed the same function. The folder lock sits in a static and lasts until
 * the process exits.
 */
#include "apps/pinbridge/Run.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataFolder.h"
#include "engine/store/FolderCheck.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/GameScenes.h"

#ifdef PB_HAVE_OPENAL
#include "engine/audio/OpenAlDevice.h"
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace app {

// None means go on with the run; a number is the exit code to leave with, 0 after help and 2 after
// a mistake. options is untouched when the parse fails.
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

// The stop signal caught, 0 while none.
volatile std::sig_atomic_t g_signal = 0;

// The first signal is only stored: a handler may do little more than write a sig_atomic_t. The
// second one, of either kind, takes the other branch.
void OnSignal(int signal) {
    if (g_signal != 0) {
        // Asked again: whatever holds the run up, the process ends now, as it would have.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_signal = signal;
}

// Held from the start to the end of the process: one game per data folder.
std::unique_ptr<engine::FolderLock>& HeldFolder() {
    static std::unique_ptr<engine::FolderLock> lock;
    return lock;
}

// Makes the folder independent of later changes of the working directory and folds out "." and
// "..". If absolute fails, the path goes on as it was given.
std::filesystem::path Absolute(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return ec ? folder : absolute.lexically_normal();
}

std::string BusyMessage(const std::filesystem::path& folder, long holder) {
    std::string message = "another game";
    if (holder > 0)
        message += " (process " + std::to_string(holder) + ")";
    return message + " is already using the data folder " + folder.string() + "; close it first";
}

// The data folder checked and locked. An explicit --data-dir that cannot keep progress is
// refused; the default folder is used all the same, since nothing ever saved is lost by
// playing, and the first save's failure tells the player. 0, or the exit code.
int OpenDataFolder(const Options& options, std::string* busy) {
    const bool chosen = options.dataDir.has_value();
    const std::filesystem::path folder =
        Absolute(chosen ? std::filesystem::path(*options.dataDir) : engine::DataFolder::Default());
    const engine::FolderCheck check = engine::FolderCheck::Run(folder);
    if (!check.ok && chosen) {
        std::fprintf(stderr, "pinbridge: cannot keep progress in the data folder %s: %s\n",
                     folder.c_str(), check.reason.c_str());
        return 1;
    }
    if (!check.ok)
        engine::Log::Error("Data folder: cannot keep progress in " + folder.string() + ": " +
                           check.reason);

    auto lock = std::make_unique<engine::FolderLock>(folder);
    switch (lock->GetStatus()) {
    case engine::FolderLock::Status::Held:
        // Moved into the static so it outlives this function; left in the local pointer, the lock
        // object would be destroyed on return.
        HeldFolder() = std::move(lock);
        break;
    // A busy folder is refused for the default folder as well as for a chosen one. The message
    // goes to stderr, and also to the caller through busy, which may be null.
    case engine::FolderLock::Status::Busy: {
        const std::string message = BusyMessage(folder, lock->Holder());
        std::fprintf(stderr, "pinbridge: %s\n", message.c_str());
        if (busy)
            *busy = message;
        return 1;
    }
    case engine::FolderLock::Status::Failed:
        // Without the lock a second game could overwrite this one's progress unseen.
        if (chosen) {
            std::fprintf(stderr, "pinbridge: cannot lock the data folder %s: %s\n", folder.c_str(),
                         lock->Error().c_str());
            return 1;
        }
        // Logged only if the folder check passed; otherwise the folder's trouble is in the log
        // already.
        if (check.ok)
            engine::Log::Error("Data folder: cannot lock " + lock->File().string() + ": " +
                               lock->Error());
        break;
    }
    // The store is opened only past the lock, so a refused game returns before this function opens
    // the saved progress.
    engine::DataFolder::Set(folder);
    engine::KeyValueStore::OpenGlobal(engine::DataFolder::Get());
    if (!check.ok)
        engine::KeyValueStore::Global().Save(); // its failure puts the notice on screen at once
    return 0;
}

const char* SignalName(int signal) {
    return signal == SIGINT ? "Ctrl-C (SIGINT)" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

// The content folder: next to the executable when installed, else the source tree's.
std::filesystem::path FindContent(const char* argv0) {
    if (const char* env = std::getenv("PINBRIDGE_CONTENT"); env && *env)
        return env;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0, ec);
    // For /opt/bin/pinbridge these are /opt/bin/content and then
    // /opt/bin/../share/pinbridge/content; the first that exists is taken, and the source folder
    // built in is the fallback.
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
    return g_signal != 0;
}

int StopExitCode() {
    // The shell's convention for an end by signal: SIGINT is 2 and gives 130, SIGTERM is 15 and
    // gives 143. Meaningful only once StopAsked is true; before that it gives 128.
    return 128 + static_cast<int>(g_signal);
}

void ReportStop(long long frames) {
    std::fprintf(stderr, "pinbridge: stopped by %s after %lld frames\n",
                 SignalName(static_cast<int>(g_signal)), frames);
}

int SetUp(const Options& options, const char* argv0, std::string* busy) {
    // First, so a window can draw its text even when the data folder is refused.
    engine::Resources::SetContentRoot(FindContent(argv0));
    if (int code = OpenDataFolder(options, busy))
        return code;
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
    // Success is read from the active scene's name, so a load that leaves another scene active
    // counts as a failure.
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
    // Passed as a function rather than a value, so the player can ask again while it runs.
    settings.stop = StopAsked;
    return settings;
}

int RunHeadless(const Options& options) {
    OpenSound(options.sound);
    engine::Runtime runtime;
    if (!LoadScene(runtime, options.scene))
        return 1;
    int code = 0;
    bool stopped = false;
    if (options.autoplay) {
        game::AutoPlayer::Settings settings = AutoPlayerSettings(options);
        settings.frames = options.frames;
        // Playing counts as a good end like Done; only Stuck gives 1, and Stopped leaves the code
        // to the signal below.
        switch (game::AutoPlayer(runtime, settings, std::cout).Play()) {
        case game::AutoPlayer::Progress::Playing:
        case game::AutoPlayer::Progress::Done:
            break;
        case game::AutoPlayer::Progress::Stuck:
            code = 1;
            break;
        case game::AutoPlayer::Progress::Stopped:
            stopped = true;
            break;
        }
    } else {
        long long frames = 0;
        // Without --frames only a signal ends this loop. The signal is tested before each step, so
        // the frame under way is finished, and with --frames 0 nothing is stepped.
        while (!StopAsked() && (!options.frames || frames < *options.frames)) {
            runtime.Step();
            ++frames;
        }
        engine::Log::Info("Headless run ended after " + std::to_string(frames) + " frames, " +
                          std::to_string(runtime.GetClock().GameTime()) + " s of game time");
        stopped = StopAsked();
    }
    if (stopped) {
        ReportStop(static_cast<long long>(runtime.GetClock().FrameCount()));
        code = StopExitCode();
    }
    engine::AudioSystem::SetDevice(nullptr); // closes the sound card before the process ends
    return code;
}

} // namespace app
