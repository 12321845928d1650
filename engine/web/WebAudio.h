#pragma once

namespace engine {

// Browsers start a page's sound suspended until the user acts on it, and only some events count
// (a lift or a click does; a touch going down does not). Called from inside such an event's
// handler, this resumes the sound outputs that are still suspended (browser build only; none
// when no sound device was opened).
void ResumeSuspendedAudio();

} // namespace engine
