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
// when its step runs, over its whole size (the Screen's unless told otherwise), so a window and
// an offscreen target are the same to it. Everything is laid out in Screen pixels whatever the
// framebuffer's size. The 3D scene may be drawn at a share of the framebuffer's resolution into
// a target of its own and stretched over it; the labels and the interface are then drawn on top
// at the framebuffer's own resolution, so text stays sharp.
class GlRenderer : public FrameSystem {
public:
    // Needs a current GLES 3.0 or WebGL 2 context. None, with the reason in `error`, when the
    // shaders or the font atlas cannot be made.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    void Step(Scene& scene, const Clock& clock) override;

    // The size of the framebuffer the frames go to; 0 x 0 (the default): the Screen's.
    void SetFramebufferSize(int width, int height);
    // The share of the framebuffer's resolution, along each side, the 3D scene is drawn at:
    // 1 (the default) draws it straight into the framebuffer, with its multisampling.
    void SetSceneScale(double scale);
    const RenderStats& Stats() const { return stats_; }

private:
    GlRenderer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    double sceneScale_ = 1;
};

} // namespace engine
