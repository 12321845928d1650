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

// Ctrl-C and SIGTERM end the run after the frame, with everything saved; a second one while
// the first is still being honoured ends the process at once.
void CatchStopSignals();
bool StopAsked();
// What a run ended by a stop signal exits with: 128 + the signal's number (130 for Ctrl-C, 143
// for SIGTERM), as a shell reports a process the signal ended.
int StopExitCode();
// Says on stderr that the run stopped, and on which signal, after `frames` frames.
void ReportStop(long long frames);

// The content, the data folder (checked for writing, and locked for the whole run so no second
// game uses it), the saved values and the scenes; 0 when all is in place, else the exit code,
// said why on stderr. When another game holds the data folder and `busy` is given, the message
// also goes there, for the window to show.
int SetUp(const Options& options, const char* argv0, std::string* busy = nullptr);
// The sound card when asked for and there is one; otherwise the silent device stays.
void OpenSound(bool wanted);
// Loads the scene asked for; false, having said so, when there is none of that name.
bool LoadScene(engine::Runtime& runtime, const std::string& name);
game::AutoPlayer::Settings AutoPlayerSettings(const Options& options);

// Frames on the fixed step until --frames are done, the player ends or a stop is asked.
int RunHeadless(const Options& options);

} // namespace app
