/*
 * Draws a scene with OpenGL ES 3: each frame is gathered into a DrawList, which then becomes a
 * small number of draw calls. Create links the programs and uploads the fixed meshes and the font
 * atlas. Step paints back to front: sky, opaque solids, faded solids, shadows, labels, interface
 * layers. Solids are instanced by shape, while sky, shadows, text and interface share one sprite
 * program and one atlas texture. The passes rely on GL state left by the ones before (depth mask,
 * blending, bound framebuffer), so their order matters. Creation, drawing and destruction need the
 * GL context current.
 */
#include "engine/gl/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/InterfaceGather.h"
#include "engine/draw/PrimitiveMesh.h"
#include "engine/draw/WorldGather.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/gl/Shaders.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Vec4.h"
#include "engine/runtime/Runtime.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

constexpr Color kRimColor = kOutlineColor;
// Where the rim of an outlined glyph ends in the distance field, as a share of the glyph's edge
// value: about a third of the field's spread outside the glyph.
constexpr float kRimEdgeShare = 0.6f;

// Returns 0 with the driver's log in `error` when the source does not compile, so callers need to
// test only the name. The log is cut to the buffer's size.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program that holds
    // it. From here on, deleting the program is enough to release all three.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer; this makes
// the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// Locations start at -1, which is also what GL returns for a uniform the linker dropped. Setting a
// uniform at -1 is silently ignored, so the drawing code needs no checks.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambientSky = -1,
          ambientGround = -1, camera = -1, fogColor = -1, fog = -1, opaque = -1, ground = -1,
          patchLight = -1, patchDark = -1;
};

struct PresentProgram {
    GLuint id = 0, vao = 0;
    GLint scene = -1;
};

// The 3D scene's own target when it is drawn below the framebuffer's resolution: a colour
// texture to stretch and a depth buffer, made again only when the size changes.
struct SceneTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // GL ignores the name 0 in these calls, so this works on a target that was never made or is
    // already released. Zeroing the names makes the next Ensure build afresh.
    void Release() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
        width = height = 0;
    }

    // False when the driver does not accept the framebuffer, with everything released again; Step
    // then draws at full resolution and tries again on the next frame. Building changes the
    // framebuffer binding, so the caller must read the output's binding beforehand and bind its
    // own choice afterwards.
    bool Ensure(int w, int h) {
        if (framebuffer && w == width && h == height)
            return true;
        Release();
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // Storage made this way is immutable, which is why a new size begins with Release. It has
        // one level, so the minifying filter must be one that uses no mipmaps.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        width = w;
        height = h;
        if (!complete)
            Release();
        return complete;
    }
};

struct SpriteProgram {
    GLuint id = 0;
    GLint viewProjection = -1, atlas = -1, rimColor = -1, edge = -1, rimEdge = -1;
};

// Alpha is dropped: the uniforms set through here are vec3.
void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

} // namespace

struct GlRenderer::Impl {
    MeshProgram mesh;
    SpriteProgram sprite;
    PresentProgram present;
    SceneTarget sceneTarget;
    std::array<MeshBuffers, kPrimitiveShapeCount> shapes{};
    GLuint instanceBuffer = 0;
    // Bytes allocated for instanceBuffer, which grows but never shrinks; spriteCapacity does the
    // same for spriteBuffer.
    GLsizeiptr instanceCapacity = 0;
    GLuint spriteVao = 0, spriteBuffer = 0, quadIndices = 0;
    GLsizeiptr spriteCapacity = 0;
    // Counted in quads: the index buffer holds six times as many indices.
    int quadIndexCapacity = 0;
    GLuint atlasTexture = 0;
    std::shared_ptr<const GlyphAtlas> atlas;
    DrawList list;
    SpriteBatch sky;
    std::vector<MeshInstance> staging;

    // Also runs after a failed Init, when many names are still 0, which GL ignores.
    ~Impl() {
        for (MeshBuffers& s : shapes) {
            glDeleteVertexArrays(1, &s.vao);
            glDeleteBuffers(1, &s.vertices);
            glDeleteBuffers(1, &s.indices);
        }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteBuffer);
        glDeleteBuffers(1, &quadIndices);
        glDeleteTextures(1, &atlasTexture);
        glDeleteProgram(mesh.id);
        glDeleteProgram(sprite.id);
        glDeleteProgram(present.id);
        glDeleteVertexArrays(1, &present.vao);
        sceneTarget.Release();
    }

    // All three programs are linked before the check, so after several failures `error` holds the
    // last one. The instance buffer's name must exist before MakeShape binds it.
    bool Init(std::string& error) {
        mesh.id = Link(gl::kMeshVertex, gl::kMeshFragment, error);
        sprite.id = Link(gl::kSpriteVertex, gl::kSpriteFragment, error);
        present.id = Link(gl::kPresentVertex, gl::kPresentFragment, error);
        if (!mesh.id || !sprite.id || !present.id)
            return false;
        present.scene = glGetUniformLocation(present.id, "uScene");
        glGenVertexArrays(1, &present.vao); // no attributes: the corners come from gl_VertexID
        mesh.viewProjection = glGetUniformLocation(mesh.id, "uViewProjection");
        mesh.lightDirection = glGetUniformLocation(mesh.id, "uLightDirection");
        mesh.lightColor = glGetUniformLocation(mesh.id, "uLightColor");
        mesh.ambientSky = glGetUniformLocation(mesh.id, "uAmbientSky");
        mesh.ambientGround = glGetUniformLocation(mesh.id, "uAmbientGround");
        mesh.camera = glGetUniformLocation(mesh.id, "uCamera");
        mesh.fogColor = glGetUniformLocation(mesh.id, "uFogColor");
        mesh.fog = glGetUniformLocation(mesh.id, "uFog");
        mesh.opaque = glGetUniformLocation(mesh.id, "uOpaque");
        mesh.ground = glGetUniformLocation(mesh.id, "uGround");
        mesh.patchLight = glGetUniformLocation(mesh.id, "uPatchLight");
        mesh.patchDark = glGetUniformLocation(mesh.id, "uPatchDark");
        sprite.viewProjection = glGetUniformLocation(sprite.id, "uViewProjection");
        sprite.atlas = glGetUniformLocation(sprite.id, "uAtlas");
        sprite.rimColor = glGetUniformLocation(sprite.id, "uRimColor");
        sprite.edge = glGetUniformLocation(sprite.id, "uEdge");
        sprite.rimEdge = glGetUniformLocation(sprite.id, "uRimEdge");

        glGenBuffers(1, &instanceBuffer);
        for (int i = 0; i < kPrimitiveShapeCount; ++i)
            MakeShape(static_cast<PrimitiveShape>(i), shapes[static_cast<std::size_t>(i)]);
        MakeSpriteBuffers();
        LoadAtlas();
        return true;
    }

    void MakeShape(PrimitiveShape shape, MeshBuffers& out) {
        const MeshData data = BuildPrimitiveMesh(shape);
        glGenVertexArrays(1, &out.vao);
        glBindVertexArray(out.vao);
        glGenBuffers(1, &out.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, out.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &out.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices);
        // The indices are 16-bit, matching GL_UNSIGNED_SHORT in DrawMeshes, so a shape can address
        // at most 65536 vertices. The vertex array remembers this element buffer; unbinding the
        // array at the end keeps later bindings from replacing it.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        out.indexCount = static_cast<GLsizei>(data.indices.size());
        // The instance attributes: a matrix in four columns, then the colour.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Attributes 2 to 6 advance once per instance instead of once per vertex. Their pointers
        // are set in DrawMeshes, since the offset depends on where each batch starts in the
        // instance buffer.
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
    }

    // The attribute pointers refer to the buffer by name, before it has any storage. DrawSprites
    // can therefore allocate and enlarge it later without setting them again.
    void MakeSpriteBuffers() {
        glGenVertexArrays(1, &spriteVao);
        glBindVertexArray(spriteVao);
        glGenBuffers(1, &spriteBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              Offset(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              Offset(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        // Four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                              Offset(offsetof(SpriteVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              Offset(offsetof(SpriteVertex, mode)));
        glGenBuffers(1, &quadIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBindVertexArray(0);
    }

    void LoadAtlas() {
        // Numbers and buttons must show whatever happened to the file.
        atlas = GlyphAtlas::LoadOrBuiltIn("Fonts/Text");
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // Rows are Width() bytes with no padding. Under GL's default alignment of 4, a width of
        // 1022 would be read as 1024 bytes per row and the image would come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->Width(), atlas->Height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas->Pixels().data());
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and the texture
        // would count as incomplete with it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Enough shared quad indices for `quads` quads (0 1 2, 0 2 3 per quad).
    void EnsureQuadIndices(int quads) {
        if (quads <= quadIndexCapacity)
            return;
        // Capacity doubles from 1024, so 3000 quads get room for 4096. The pattern depends only on
        // a quad's number, so all batches share it and it is rewritten only to grow. The indices
        // are 32-bit because 16 bits run out after 16384 quads of four vertices.
        int capacity = quadIndexCapacity > 0 ? quadIndexCapacity : 1024;
        while (capacity < quads)
            capacity *= 2;
        std::vector<std::uint32_t> indices(static_cast<std::size_t>(capacity) * 6);
        for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(capacity); ++q) {
            const std::uint32_t v = q * 4;
            std::uint32_t* i = &indices[q * 6];
            i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
        }
        // The element buffer binding belongs to the bound vertex array. Without this line the
        // upload could replace the index buffer of whichever array was bound before.
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        quadIndexCapacity = capacity;
    }

    // One draw call for the whole batch.
    void DrawSprites(const SpriteBatch& batch, const Mat4& viewProjection, RenderStats& stats) {
        // An empty batch returns before any GL state changes and counts no draw call. For the
        // rest, blending, depth state and target are the caller's choice, and quads are drawn in
        // the order they stand in the batch.
        const int quads = batch.QuadCount();
        if (quads == 0)
            return;
        EnsureQuadIndices(quads);
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform1i(sprite.atlas, 0);
        glUniform4f(sprite.rimColor, kRimColor.r, kRimColor.g, kRimColor.b, kRimColor.a);
        const float edge = atlas ? atlas->EdgeValue() : 0.5f;
        glUniform1f(sprite.edge, edge);
        // The field falls away from the glyph, so a lower threshold lies further out: with an edge
        // of 0.5 the rim ends at 0.3.
        glUniform1f(sprite.rimEdge, edge * kRimEdgeShare);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
        const auto bytes = static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(SpriteVertex));
        // Allocates twice the need, so 10000 bytes get a store of 20000 and a batch growing a
        // little each frame does not reallocate each time. The new store is empty until the upload
        // below.
        if (bytes > spriteCapacity) {
            spriteCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, spriteCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch.Vertices().data());
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }

    // One instanced draw call per shape of `batches`; `opaque` writes an alpha of 1, otherwise
    // each instance's own alpha, for blending.
    void DrawMeshes(const std::array<std::vector<MeshInstance>, kPrimitiveShapeCount>& batches,
                    bool opaque, RenderStats& stats) {
        // The batches are joined in shape order so that one upload serves all the draws. The loop
        // below counts `first` through the same order to find where each batch begins.
        staging.clear();
        for (const auto& batch : batches)
            staging.insert(staging.end(), batch.begin(), batch.end());
        if (staging.empty())
            return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto bytes = static_cast<GLsizeiptr>(staging.size() * sizeof(MeshInstance));
        if (bytes > instanceCapacity) {
            instanceCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());

        glUseProgram(mesh.id);
        const Mat4 viewProjection = list.projection * list.view;
        glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform3f(mesh.lightDirection, list.lightDirection.x, list.lightDirection.y,
                    list.lightDirection.z);
        SetColor3(mesh.lightColor, list.lightColor);
        SetColor3(mesh.ambientSky, list.ambientSky);
        SetColor3(mesh.ambientGround, list.ambientGround);
        glUniform3f(mesh.camera, list.cameraPosition.x, list.cameraPosition.y,
                    list.cameraPosition.z);
        SetColor3(mesh.fogColor, list.skyHorizon);
        glUniform2f(mesh.fog, list.fogStart, list.fogEnd);
        glUniform1f(mesh.opaque, opaque ? 1.0f : 0.0f);
        SetColor3(mesh.patchLight, list.groundPatchLight);
        SetColor3(mesh.patchDark, list.groundPatchDark);

        std::size_t first = 0;
        for (std::size_t s = 0; s < batches.size(); ++s) {
            const std::size_t count = batches[s].size();
            if (count == 0)
                continue;
            const MeshBuffers& shape = shapes[s];
            glBindVertexArray(shape.vao);
            // ES 3.0 instanced draws take no first instance, so the attributes are pointed at the
            // batch's start instead. After a batch of 3, the next begins at 3 *
            // sizeof(MeshInstance). A pointer captures the buffer bound to GL_ARRAY_BUFFER, which
            // binding a vertex array leaves alone, so instanceBuffer must stay bound throughout
            // this loop.
            const std::size_t base = first * sizeof(MeshInstance);
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(
                    2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                    Offset(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  Offset(base + offsetof(MeshInstance, color)));
            // Only the ground's disc works out patches: the other shapes' vertices skip them.
            const bool ground = static_cast<PrimitiveShape>(s) == PrimitiveShape::Disc;
            // The patch size is passed as its inverse, with a floor: a size of 0 gives 100 instead
            // of a division by zero.
            glUniform4f(mesh.ground, list.groundHeight,
                        1.0f / std::max(list.groundPatchSize, 0.01f),
                        ground ? list.groundPatchStrength : 0.0f, 0);
            // The quad is two-sided; every closed solid hides its back faces.
            if (static_cast<PrimitiveShape>(s) == PrimitiveShape::Quad)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(count));
            ++stats.drawCalls;
            first += count;
        }
        // Sprites rely on culling being off, so their quads show whichever way they wind.
        glDisable(GL_CULL_FACE);
    }

    // Faded solids over the opaque ones: their depth first, so only the nearest surface of a
    // fading figure shows and its limbs do not show through its body, then blended.
    void DrawFadedMeshes(RenderStats& stats) {
        // Expects the opaque solids to be drawn and depth writes to be on. The second pass draws
        // the same surfaces at the depths the first one stored, so it depends on the GL_LEQUAL set
        // in Step; GL_LESS would reject them. Blending is left on afterwards.
        bool any = false;
        for (const auto& batch : list.fadedMeshes)
            any = any || !batch.empty();
        if (!any)
            return;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawMeshes(list.fadedMeshes, true, stats);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        DrawMeshes(list.fadedMeshes, false, stats);
    }

    // The sky behind everything: the horizon's colour up to the horizon, then a gradient to the
    // top colour over skyGradientDegrees above it, placed where the camera sees the horizon, so
    // the faded far ground meets a sky of the same colour on any screen shape and lens.
    void DrawSky(float width, float height, const Mat4& screen, RenderStats& stats) {
        sky.Clear();
        // Right cross up is the viewing direction in this left-handed space, and `level` is that
        // direction flattened onto the ground plane. Looking straight up or down leaves almost
        // nothing of it, so both heights keep their far-below start and the last band fills the
        // screen.
        const Vec3 forward = Vec3::Cross(list.cameraRight, list.cameraUp);
        Vec3 level{forward.x, 0, forward.z};
        float horizon = -1e6f, top = -1e6f; // screen heights; far below: all sky is top colour
        if (level.Length() > 1e-3f) {
            level = level.Normalized();
            const Mat4 viewProjection = list.projection * list.view;
            // Projects a point 1000 units off in `direction` and maps -1..1 to 0..height: at
            // height 720, 0.25 lands at 450. A direction level with or behind the camera has no
            // usable height; the fallback puts it above the screen, so the colour below it fills
            // the rest.
            auto screenY = [&](Vec3 direction, float fallback) {
                const Vec4 clip =
                    viewProjection * Vec4{list.cameraPosition + direction * 1000.0f, 1.0f};
                if (!(clip.w > 1e-4f))
                    return fallback;
                return (clip.y / clip.w * 0.5f + 0.5f) * height;
            };
            const float a = list.skyGradientDegrees * kPi / 180.0f;
            horizon = screenY(level, 2 * height);
            top = screenY(level * std::cos(a) + Vec3::Up() * std::sin(a), 2 * height);
        }
        const float m = static_cast<float>(SpriteMode::Solid);
        // Draws the part of y0..y1 that is on screen, or nothing. Colours come from the unclamped
        // ends, so cutting a band does not squeeze its gradient: for -100..300 on a screen 200
        // high, the bottom edge gets t = 0.25 and the top edge 0.75.
        auto band = [&](float y0, float y1, Color c0, Color c1) {
            const float lo = std::clamp(y0, 0.0f, height), hi = std::clamp(y1, 0.0f, height);
            if (!(hi > lo))
                return;
            auto at = [&](float y) {
                const float t = y1 > y0 ? Clamp01((y - y0) / (y1 - y0)) : 0.0f;
                return PackColor(Color::Lerp(c0, c1, t));
            };
            const std::uint32_t bottom = at(lo), upper = at(hi);
            sky.Quad({{{{0, lo, 0}, {}, bottom, m},
                       {{width, lo, 0}, {}, bottom, m},
                       {{width, hi, 0}, {}, upper, m},
                       {{0, hi, 0}, {}, upper, m}}});
        };
        band(-1, horizon, list.skyHorizon, list.skyHorizon);
        band(horizon, top, list.skyHorizon, list.skyTop);
        band(top, height + 1, list.skyTop, list.skyTop);
        DrawSprites(sky, screen, stats);
    }

    // The scene target stretched over the framebuffer bound now, which it covers whole.
    void Present(RenderStats& stats) {
        // The scene must replace what lies beneath it, so blending is off for the copy and on
        // again for the labels that follow. Depth testing has to be off already, as it is in Step.
        glDisable(GL_BLEND);
        glUseProgram(present.id);
        glUniform1i(present.scene, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTarget.color);
        glBindVertexArray(present.vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_BLEND);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Returns null with the reason in `error` when a program fails to build; whatever Init had made by
// then is freed with the renderer.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->impl_->Init(error))
        return nullptr;
    return renderer;
}

// Negative sizes become 0. While either side is 0, Step uses the Screen size for its output.
void GlRenderer::SetFramebufferSize(int width, int height) {
    framebufferWidth_ = std::max(width, 0);
    framebufferHeight_ = std::max(height, 0);
}

// Only values strictly between 0 and 1 shrink the scene. Others, NaN included, become 1.0, which
// draws it directly into the output.
void GlRenderer::SetSceneScale(double scale) {
    sceneScale_ = scale > 0 && scale < 1 ? scale : 1.0;
}

void GlRenderer::Step(Scene& scene, const Clock&) {
    Impl& r = *impl_;
    RenderStats stats;
    // The list lives in Impl from frame to frame, so the last frame's contents must go before the
    // two gathering calls fill it.
    DrawList& list = r.list;
    list.Clear();
    const GlyphAtlas* atlas = r.atlas.get();
    GatherWorld(scene, Camera::Main(), atlas, list);
    Runtime* runtime = Runtime::Current();
    GatherInterface(scene, atlas, runtime ? runtime->GetInterface().PressedButton() : nullptr,
                    list);

    // Laid out in Screen pixels, drawn over the whole framebuffer.
    const int width = Screen::Width(), height = Screen::Height();
    const bool sized = framebufferWidth_ > 0 && framebufferHeight_ > 0;
    // Three sizes are in play. With a 1280x720 Screen, a 2560x1440 framebuffer and a scale of 0.5,
    // the interface is laid out in 1280x720, the scene is drawn at 1280x720 and stretched, and
    // labels and interface are drawn at 2560x1440.
    const int outWidth = sized ? framebufferWidth_ : width;
    const int outHeight = sized ? framebufferHeight_ : height;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const Mat4 screen = Mat4::Orthographic(0, w, 0, h, -1, 1);
    // Kept to at least one pixel, since a tiny output times the scale can round to 0.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(outWidth * sceneScale_)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(outHeight * sceneScale_)));
    GLint out = 0;
    // The output is whichever framebuffer the caller has bound, not necessarily 0. It must be read
    // before Ensure, which can change the binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &out);
    // Without a camera there is no 3D scene, so the interface goes straight to the output. Ensure
    // comes last, so a target is made only when the scene is really smaller.
    const bool scaled = list.hasCamera && (sceneWidth < outWidth || sceneHeight < outHeight) &&
                        r.sceneTarget.Ensure(sceneWidth, sceneHeight);
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, r.sceneTarget.framebuffer);
        glViewport(0, 0, sceneWidth, sceneHeight);
    } else {
        if (r.sceneTarget.framebuffer)
            r.sceneTarget.Release(); // back at full size: its memory is not needed
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(out));
        glViewport(0, 0, outWidth, outHeight);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up as coverage: 0.5 drawn over an opaque pixel gives 0.5 + 1 * 0.5 = 1. Using the
    // colour factors for it would give 0.75 and leave the output partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glClear obeys the depth mask, so depth would not be cleared with the mask off.
    glDepthMask(GL_TRUE);
    glClearColor(list.skyHorizon.r, list.skyHorizon.g, list.skyHorizon.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list.hasCamera) {
        // Depth testing is still off, which stops depth writes too. The cleared depth of 1 stays
        // in place, and the solids draw over the sky.
        r.DrawSky(w, h, screen, stats);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The view is left-handed (the camera looks along +Z), which mirrors the winding on
        // screen: outward faces turn clockwise.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        r.DrawMeshes(list.meshes, true, stats);
        r.DrawFadedMeshes(stats);
        glEnable(GL_BLEND);
        // Shadows are tested against the solids but write no depth, so overlapping ones blend
        // instead of hiding each other.
        glDepthMask(GL_FALSE);
        const Mat4 viewProjection = list.projection * list.view;
        r.DrawSprites(list.shadows, viewProjection, stats);
        glDisable(GL_DEPTH_TEST);
        if (scaled) {
            // Labels go over every solid anyway: on top of the stretched scene, sharp.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(out));
            // The viewport must follow the switch of framebuffer. The labels' matrix needs no
            // change, as clip space does not depend on resolution.
            glViewport(0, 0, outWidth, outHeight);
            glDepthMask(GL_TRUE); // cleared whole, so a tiled GPU need not load it back
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            r.Present(stats);
        }
        r.DrawSprites(list.labels, viewProjection, stats);
        // Turned back on in both paths, so the mask is not left off after the frame.
        glDepthMask(GL_TRUE);
    }
    // Layers are drawn in index order, so a later one covers an earlier one. Depth testing is off
    // here with or without a camera.
    for (int i = 0; i < list.layerCount; ++i)
        r.DrawSprites(list.layers[static_cast<std::size_t>(i)].sprites, screen, stats);
    // Leaves no vertex array bound, so an element buffer bound afterwards does not end up in one
    // of ours.
    glBindVertexArray(0);

    stats.meshInstances = list.MeshInstanceCount();
    // Counts the quads of the world labels; interface text goes into interfaceQuads with the other
    // layer quads.
    stats.glyphs = list.labels.QuadCount();
    for (int i = 0; i < list.layerCount; ++i)
        stats.interfaceQuads += list.layers[static_cast<std::size_t>(i)].sprites.QuadCount();
    // Stored once the frame is complete, so stats_ holds the figures of one whole frame.
    stats_ = stats;
}

} // namespace engine
