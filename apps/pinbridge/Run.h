#pragma once

// What both programs share: pinbridge (headless runs, and the hand-over to the window program)
// and pinbridge-window (the window and the screenshots).

#include "apps/pinbridge/Options.h"
#include "game/autoplay/AutoPlayer.h"

#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

// Reads the command line into `options`; a code to exit with at once when it asks for help or
// is not understood (said so, with the usage).
std::optional<int> ReadCommandLine(int argc, char** argv, Options& options);

// Ctrl-C and SIGTERM end the run after the frame, with everything saved.
void CatchStopSignals();
bool StopAsked();

// The data folder, the saved values, the content and the scenes; 0 when all is in place.
int SetUp(const Options& options, const char* argv0);
// The sound card when asked for and there is one; otherwise the silent device stays.
void OpenSound(bool wanted);
// Loads the scene asked for; false, having said so, when there is none of that name.
bool LoadScene(engine::Runtime& runtime, const std::string& name);
game::AutoPlayer::Settings AutoPlayerSettings(const Options& options);

// Frames on the fixed step until --frames are done, the player ends or a stop is asked.
int RunHeadless(const Options& options);

} // namespace app
