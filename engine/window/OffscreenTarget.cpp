/*
 * Builds a framebuffer out of renderbuffers to draw into and copies its colour back to memory as
 * bytes. Create checks the size against the driver's limit, makes the GL objects and tries again
 * without multisampling if that fails. Callers then draw and call ReadPixels, which passes
 * multisampled colour through a second, single-sample framebuffer before reading. Creating,
 * reading and destroying all change the context's framebuffer binding, so drawing meant for
 * another target has to bind it again.
 */
#include "engine/window/OffscreenTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

const char* FramebufferStatusText(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "an attachment is incomplete";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "an attachment is missing";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "the attachments' sizes differ";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "the attachments' sample counts differ";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "the driver does not support these formats together";
    default:
        return "it is incomplete";
    }
}

} // namespace

OffscreenTarget::OffscreenTarget(int width, int height, int samples)
    : width_(width), height_(height), samples_(samples) {}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, int samples,
                                                         std::string& error) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        error = "the graphics driver cannot draw " + size + " pixels (at most " +
                std::to_string(maxSize) + " each way)";
        return nullptr;
    }
    // A negative count becomes 0 and one over the limit drops to it: 8 with a limit of 4 gives 4.
    // At 0 the storage below is single-sample and no resolve framebuffer is made.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));

    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(width, height, samples));
    // Errors left by earlier GL calls are drained first, as the check at the end would otherwise
    // blame them on this target.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &target->drawFramebuffer_);
    glGenRenderbuffers(1, &target->colour_);
    glGenRenderbuffers(1, &target->depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, target->drawFramebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              target->colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target->depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // OpenGL ES 3.0 cannot read pixels straight from a multisampled framebuffer, so a
    // single-sample one is made to resolve into. It has colour alone, since depth is not read
    // back.
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        glGenFramebuffers(1, &target->resolveFramebuffer_);
        glGenRenderbuffers(1, &target->resolveColour_);
        glBindFramebuffer(GL_FRAMEBUFFER, target->resolveFramebuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, target->resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target->resolveColour_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum glError = glGetError();
    if (glError == GL_NO_ERROR && status == GL_FRAMEBUFFER_COMPLETE) {
        target->Bind();
        return target;
    }
    target.reset(); // gives back what was made
    // Multisampling is a nicety: without it the picture is the same but for its edges.
    if (samples > 0)
        return Create(width, height, 0, error);
    // Reached with samples at 0, so the reason given is that of the single-sample attempt. A GL
    // error takes precedence over the framebuffer status.
    error = "the graphics driver cannot make a " + size + " drawing target: " +
            (glError == GL_OUT_OF_MEMORY ? std::string("out of memory")
             : glError != GL_NO_ERROR    ? "GL error " + std::to_string(glError)
                                         : std::string(FramebufferStatusText(status)));
    return nullptr;
}

// The delete calls ignore names that are still 0, so a target given up partway through Create is
// destroyed the same way.
OffscreenTarget::~OffscreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint framebuffers[] = {drawFramebuffer_, resolveFramebuffer_};
    const GLuint renderbuffers[] = {colour_, depth_, resolveColour_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
}

void OffscreenTarget::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> OffscreenTarget::ReadPixels() {
    GLuint source = drawFramebuffer_;
    // A resolving blit needs equal rectangles and matching colour formats, which is why both
    // colour buffers are GL_RGBA8 at one size.
    if (resolveFramebuffer_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolveFramebuffer_;
    }
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // Rows must come without padding, as the buffer's size assumes: width 3 takes 12 bytes a row,
    // which an alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Bottom-up rows to top-down, in place.
    std::vector<std::uint8_t> swap(row);
    // Swaps inwards from both ends: height 5 swaps rows 0 and 4, then 1 and 3, and row 2 stays.
    // Create refuses heights under 1, so the subtraction cannot wrap.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(height_) - 1; top < bottom;
         ++top, --bottom) {
        std::uint8_t* a = pixels.data() + top * row;
        std::uint8_t* b = pixels.data() + bottom * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    Bind();
    return pixels;
}

} // namespace engine
