// The smallest page that draws with WebGL 2: it sizes its canvas as the game does (the CSS size
// times the device's pixel ratio), clears it in its first frame and tells the page. It is the
// floor the game's first frame is measured against.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

EM_BOOL Frame(double, void*) {
    glClearColor(0.1f, 0.16f, 0.27f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // clang-format off
    EM_ASM({
        if (typeof Module["onFirstFrame"] === "function")
            Module["onFirstFrame"]();
    });
    // clang-format on
    return EM_FALSE; // one frame is all it draws
}

} // namespace

int main() {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    emscripten_set_canvas_element_size("#canvas", static_cast<int>(width * ratio),
                                       static_cast<int>(height * ratio));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0)
        return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
