#include "engine/web/WebAudio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// Over the web toolchain's OpenAL: its contexts each own a Web Audio context. One the device
// paused on purpose (AL.paused, a hidden page) is left alone.
// clang-format off
EM_JS(void, pb_resume_suspended_audio, (), {
    if (typeof AL === "undefined" || !AL.contexts || AL.paused)
        return;
    for (var id in AL.contexts) {
        var audio = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (audio && audio.state === "suspended")
            audio.resume().catch(function(e) { err("Audio: could not start sound: " + e); });
    }
});
// clang-format on

namespace engine {

void ResumeSuspendedAudio() {
    pb_resume_suspended_audio();
}

} // namespace engine
