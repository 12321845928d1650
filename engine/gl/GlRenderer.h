#pragma once

#include "engine/core/FrameSystem.h"

#include <memory>
#include <string>

namespace engine {

// What the last drawn frame cost the graphics API.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int glyphs = 0;
    int interfaceQuads = 0;
};

// Draws the scene with OpenGL ES 3.0 (the same calls and GLSL ES 3.00 shaders run on WebGL 2):
// the world (meshes, shadows, particles, labels), then every canvas. A render-phase system:
// add it to the runtime after the context is made. It draws into whatever framebuffer is bound
// when its step runs, over the whole Screen size, so a window and an offscreen target are the
// same to it.
class GlRenderer : public FrameSystem {
public:
    // Needs a current GLES 3.0 or WebGL 2 context. None, with the reason in `error`, when the
    // shaders or the font atlas cannot be made.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    void Step(Scene& scene, const Clock& clock) override;
    const RenderStats& Stats() const { return stats_; }

private:
    GlRenderer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

} // namespace engine
