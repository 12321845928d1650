#pragma once

#include "engine/input/Key.h"
#include "engine/window/WindowInput.h"

#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {

struct WindowSettings {
    std::string title = "Pin Bridge";
    // In the desktop's coordinates, before the monitor's scale; a phone held upright.
    int width = 540;
    int height = 960;
    bool visible = true;
    bool resizable = true;
    // Multisampling of the window's framebuffer; without a matching configuration the window
    // opens without it.
    int samples = 4;
    bool vsync = true;
    // Framebuffer size changes set engine::Screen. Off when drawing goes to a target of its own.
    bool drivesScreen = true;
};

// A desktop window with an OpenGL ES 3.0 context (made through EGL), current on the calling
// thread from Open on. One at a time: it owns the windowing library's lifetime.
class GlfwWindow {
public:
    // None, with the reason in `error`, when there is no display, the windowing library cannot
    // start or the context cannot be made.
    static std::unique_ptr<GlfwWindow> Open(const WindowSettings& settings, std::string& error);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool ShouldClose() const;
    void RequestClose();
    // Delivers the events that arrived since the last call: input, resizes, focus, closing.
    void PollEvents();
    // Waits at most `seconds` for an event, then delivers what came.
    void WaitEvents(double seconds);
    // Iconified: it has no pixels to draw into.
    bool Minimised() const;
    void SwapBuffers();
    // Binds the window's own framebuffer for drawing, over its whole size.
    void BindFramebuffer();

    InputSource& Input() { return input_; }
    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    // The refresh rate of the monitor the window opened on; 0 when the system does not say.
    int RefreshRateHz() const { return refreshRateHz_; }
    int Samples() const { return samples_; }
    // GL_VERSION and GL_RENDERER of the context, for the log.
    const std::string& GlVersion() const { return glVersion_; }
    const std::string& GlRenderer() const { return glRenderer_; }

    // The engine's key for a GLFW key code; Unknown for keys the game does not use.
    static Key KeyFromGlfw(int glfwKey);

private:
    explicit GlfwWindow(const WindowSettings& settings);

    static void OnFramebufferSize(GLFWwindow* window, int width, int height);
    static void OnWindowSize(GLFWwindow* window, int width, int height);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* window, int focused);
    void UpdateSizes();

    WindowSettings settings_;
    GLFWwindow* window_ = nullptr;
    WindowInput input_;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    int refreshRateHz_ = 0;
    int samples_ = 0;
    std::string glVersion_, glRenderer_;
};

} // namespace engine
