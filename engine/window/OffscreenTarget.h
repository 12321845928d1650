#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A framebuffer of its own size to draw into instead of the window's, for screenshots: RGBA8
// colour with 24-bit depth and 8-bit stencil, as the window's framebuffer has; multisampled
// when asked for and the driver can, resolved when read. Needs the GL context current for its
// whole life.
class OffscreenTarget {
public:
    // None, with the reason in `error`, when the driver cannot make one of this size.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height, int samples,
                                                   std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds it for drawing, over its whole size.
    void Bind();
    // What was drawn last, as RGBA rows from the top down (the graphics API counts rows from
    // the bottom), width * height * 4 bytes. Leaves the target bound for drawing.
    std::vector<std::uint8_t> ReadPixels();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    OffscreenTarget(int width, int height, int samples);

    int width_, height_, samples_;
    // The framebuffer drawn into, and, when that one is multisampled, the one it resolves to.
    unsigned drawFramebuffer_ = 0, resolveFramebuffer_ = 0;
    unsigned colour_ = 0, depth_ = 0, resolveColour_ = 0;
};

} // namespace engine
