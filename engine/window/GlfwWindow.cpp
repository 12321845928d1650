/*
 * Opens a GLFW window with an OpenGL ES 3.0 context and passes its events on to input_ and the
 * stored sizes. Open starts the library, makes the window and its context current, and only then
 * asks OpenGL about itself. The callbacks are static and find their object through the window's
 * user pointer. g_open admits one window at a time, which is why the destructor may shut the whole
 * library down. Errors arrive through a callback and wait in g_lastError until Open or the event
 * calls take them.
 */
#include "engine/window/GlfwWindow.h"

#include "engine/core/Screen.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/Log.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// GLFW reports failures through a callback; the last one becomes the reason Open gives.
std::string g_lastError;
// Does not own the window, the caller of Open does; it only marks that one exists, from Open until
// the destructor.
GlfwWindow* g_open = nullptr;

// Copies the text, because GLFW does not promise that the description outlives the callback.
// Without a description the code number stands in.
void OnGlfwError(int code, const char* description) {
    g_lastError = description && *description ? description : "error " + std::to_string(code);
}

// Clears the stored error as it hands it out, so one failure is not given as the reason for a
// later one.
std::string TakeLastError(const char* fallback) {
    std::string error = g_lastError.empty() ? fallback : g_lastError;
    g_lastError.clear();
    return error;
}

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// glGetString gives null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Only some drivers tell the graphics memory (GL_NVX_gpu_memory_info, in kB); software
// drawing never does.
void ReportGraphicsMemory() {
    constexpr GLenum kDedicatedVideoMemoryNvx = 0x9047;
    // Asking for a value the driver does not know would raise an OpenGL error, so the extension is
    // looked up first.
    if (GlString(GL_EXTENSIONS).find("GL_NVX_gpu_memory_info") == std::string::npos)
        return;
    GLint kb = 0;
    glGetIntegerv(kDedicatedVideoMemoryNvx, &kb);
    // The value counts only if the query raised no error. It comes in kB: 8388608 becomes 8192 MB.
    if (glGetError() == GL_NO_ERROR && kb > 0)
        DeviceInfo::SetGraphicsMemoryMB(kb / 1024);
}

// Hints stay set in GLFW from one call to the next, so each call starts from the defaults; Open
// may call this twice. Returns null on failure, with the reason left in g_lastError.
GLFWwindow* CreateWindow(const WindowSettings& settings, int samples) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, settings.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_SAMPLES, samples);
    return glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr,
                            nullptr);
}

} // namespace

GlfwWindow::GlfwWindow(const WindowSettings& settings) : settings_(settings) {}

// On failure returns null with the reason in `error`. The checks that need no library come first,
// so those returns have nothing to undo.
std::unique_ptr<GlfwWindow> GlfwWindow::Open(const WindowSettings& settings, std::string& error) {
    if (g_open) {
        error = "a window is already open";
        return nullptr;
    }
#if defined(__linux__)
    // Tested ahead of glfwInit, so the reason names the missing variables.
    if (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (settings.width < 1 || settings.height < 1) {
        error = "a window of " + std::to_string(settings.width) + " x " +
                std::to_string(settings.height) + " cannot be made";
        return nullptr;
    }
    // GLFW allows this before glfwInit, and it has to be here to catch the reason when the start
    // itself fails.
    glfwSetErrorCallback(OnGlfwError);
    g_lastError.clear();
    if (glfwInit() != GLFW_TRUE) {
        error = "the windowing system did not start: " + TakeLastError("no reason given");
        return nullptr;
    }
    // With samples at 4 this tries 4 and then 0; with 0 only the second attempt runs. The reason
    // for the first failure is dropped, so the error tells about the last attempt.
    GLFWwindow* handle = settings.samples > 0 ? CreateWindow(settings, settings.samples) : nullptr;
    if (!handle) {
        // Multisampling is a nicety; a configuration without it is still a window.
        g_lastError.clear();
        handle = CreateWindow(settings, 0);
    }
    if (!handle) {
        error = "no OpenGL ES 3.0 context could be made: " + TakeLastError("no reason given");
        // No GlfwWindow exists yet whose destructor would do this.
        glfwTerminate();
        return nullptr;
    }
    // The swap interval and all OpenGL calls below act on the current context, so this comes
    // before them.
    glfwMakeContextCurrent(handle);
    g_lastError.clear();

    std::unique_ptr<GlfwWindow> window(new GlfwWindow(settings));
    window->window_ = handle;
    g_open = window.get();
    // Set before the callbacks, which use the pointer without testing it. It stays valid when the
    // unique_ptr is moved, since the object itself does not move.
    glfwSetWindowUserPointer(handle, window.get());
    glfwSetFramebufferSizeCallback(handle, OnFramebufferSize);
    glfwSetWindowSizeCallback(handle, OnWindowSize);
    glfwSetCursorPosCallback(handle, OnCursor);
    glfwSetMouseButtonCallback(handle, OnMouseButton);
    glfwSetKeyCallback(handle, OnKey);
    glfwSetWindowFocusCallback(handle, OnFocus);
    glfwSwapInterval(settings.vsync ? 1 : 0);

    window->glVersion_ = GlString(GL_VERSION);
    window->glRenderer_ = GlString(GL_RENDERER);
    GLint samples = 0;
    // Asks what the context really has, which may differ from the number in the settings.
    glGetIntegerv(GL_SAMPLES, &samples);
    window->samples_ = samples;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Stays 0 when there is no monitor, no mode or no known rate, and DeviceInfo is then not told.
    window->refreshRateHz_ = mode && mode->refreshRate > 0 ? mode->refreshRate : 0;
    if (window->refreshRateHz_ > 0)
        DeviceInfo::SetRefreshRateHz(window->refreshRateHz_);
    ReportGraphicsMemory();
    // The size callbacks report changes only, so the first sizes are fetched here.
    window->UpdateSizes();
    Log::Info("Window: " + std::to_string(window->framebufferWidth_) + " x " +
              std::to_string(window->framebufferHeight_) + " pixels, " + window->glVersion_ + " (" +
              window->glRenderer_ + "), " + std::to_string(samples) + "x multisampling");
    return window;
}

// The window goes before the library, and g_open is cleared last, after which Open can be used
// again.
GlfwWindow::~GlfwWindow() {
    glfwDestroyWindow(window_);
    glfwTerminate();
    g_open = nullptr;
}

bool GlfwWindow::ShouldClose() const {
    return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

// Only sets the flag that ShouldClose reads; the window stays until the object is destroyed.
void GlfwWindow::RequestClose() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

void GlfwWindow::PollEvents() {
    // The input, focus and size callbacks run inside this call, on the calling thread.
    glfwPollEvents();
    // Anything the library complained about meanwhile goes to the log, not to the next Open.
    if (!g_lastError.empty())
        Log::Warning("Window: " + TakeLastError(""));
}

// Like PollEvents, but sleeps until an event arrives or `seconds` have passed.
void GlfwWindow::WaitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
    if (!g_lastError.empty())
        Log::Warning("Window: " + TakeLastError(""));
}

bool GlfwWindow::Minimised() const {
    return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) == GLFW_TRUE;
}

void GlfwWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}

// Framebuffer 0 is the window's own. The viewport is set as well, since drawing into another
// target may have left a different one.
void GlfwWindow::BindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
}

// Window size is in screen units and framebuffer size in pixels; on a display scaled by two they
// may be 800 x 600 and 1600 x 1200. input_ gets both, and gets them even when the window is
// minimised, ahead of the return below.
void GlfwWindow::UpdateSizes() {
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window_, &width, &height);
    input_.SetSizes(windowWidth, windowHeight, width, height);
    // A minimised window has no pixels; the game keeps the size it had.
    if (width <= 0 || height <= 0)
        return;
    framebufferWidth_ = width;
    framebufferHeight_ = height;
    if (settings_.drivesScreen)
        Screen::SetSize(width, height);
}

// Ignores the sizes passed in and reads both kinds afresh, so the two are updated together
// whichever callback comes first.
void GlfwWindow::OnFramebufferSize(GLFWwindow* window, int, int) {
    static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))->UpdateSizes();
}

void GlfwWindow::OnWindowSize(GLFWwindow* window, int, int) {
    static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))->UpdateSizes();
}

void GlfwWindow::OnCursor(GLFWwindow* window, double x, double y) {
    static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))->input_.CursorMoved(x, y);
}

void GlfwWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT)
        return;
    double x = 0, y = 0;
    // GLFW's button callback carries no position, so it is asked for here.
    glfwGetCursorPos(window, &x, &y);
    static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))
        ->input_.MouseButton(action == GLFW_PRESS, x, y);
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
    // A held key thus reaches input_ as one press and one release.
    if (action == GLFW_REPEAT)
        return;
    static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))
        ->input_.KeyChanged(KeyFromGlfw(key), action == GLFW_PRESS);
}

void GlfwWindow::OnFocus(GLFWwindow* window, int focused) {
    // Only losing the focus is passed on; gaining it changes nothing here.
    if (!focused)
        static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))->input_.FocusLost();
}

// The ranges are mapped by offset, so Key must list A to Z, Digit0 to Digit9 and F1 to F12 without
// gaps and in this order. GLFW_KEY_D, for example, is three past A and gives Key::A + 3.
Key GlfwWindow::KeyFromGlfw(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - GLFW_KEY_0));
    // Keypad digits become the same keys as the top row, so the game cannot tell them apart.
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - GLFW_KEY_KP_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - GLFW_KEY_F1));
    switch (key) {
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
        return Key::Enter;
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_LEFT:
        return Key::Left;
    case GLFW_KEY_RIGHT:
        return Key::Right;
    case GLFW_KEY_UP:
        return Key::Up;
    case GLFW_KEY_DOWN:
        return Key::Down;
    // Other keys are still passed to input_, all as the same Key::Unknown.
    default:
        return Key::Unknown;
    }
}

} // namespace engine
