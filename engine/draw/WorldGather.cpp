#include "engine/draw/WorldGather.h"

#include "engine/camera/Camera.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/DrawList.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/math/MathUtil.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Opacity.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

std::vector<GlyphQuad>& GlyphScratch() {
    static thread_local std::vector<GlyphQuad> quads;
    return quads;
}

// Shadows lie this far over the ground, so they win the depth test against it.
constexpr float kShadowLift = 0.02f;
// On a surface a little more: clear of a pin's marker disc, which stands 0.02 over its top.
constexpr float kSurfaceShadowLift = 0.035f;

void Store(MeshInstance& out, const Mat4& model, Color color) {
    std::memcpy(out.model, model.m, sizeof out.model);
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
}

Vec3 Translation(const Mat4& m) {
    return {m.m[12], m.m[13], m.m[14]};
}

// The length of a basis column is the object's scale along that axis, its parents' scales
// included, whatever the rotation.
float ColumnLength(const Mat4& m, int column) {
    const float* c = m.m + column * 4;
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

class WorldWalk {
public:
    WorldWalk(const GlyphAtlas* atlas, DrawList& list) : atlas_(atlas), list_(list) {}

    void Settings(const Scene& scene) {
        // Made once and kept: a component costs an allocation, and this runs every frame.
        static const RenderSettings* const defaults = new RenderSettings();
        // Looked up when the scene's settings change, not by a search every frame.
        static Handle<RenderSettings> cached;
        const RenderSettings* s = cached.Get();
        if (!s || &s->Owner().GetScene() != &scene || !s->Owner().ActiveInHierarchy()) {
            RenderSettings* found = scene.FindComponent<RenderSettings>();
            cached = found;
            s = found;
        }
        if (!s)
            s = defaults;
        list_.skyTop = s->skyTop;
        list_.skyHorizon = s->skyHorizon;
        list_.lightColor = s->lightColor;
        list_.ambientSky = s->ambientSky;
        list_.ambientGround = s->ambientGround;
        list_.lightDirection = s->lightDirection.Normalized();
        list_.fogStart = s->fogStart;
        list_.fogEnd = s->fogEnd;
        list_.groundHeight = s->groundHeight;
        list_.groundPatchLight = s->groundPatchLight;
        list_.groundPatchDark = s->groundPatchDark;
        list_.groundPatchSize = s->groundPatchSize;
        list_.groundPatchStrength = s->groundPatchStrength;
        list_.skyGradientDegrees = s->skyGradientDegrees;
        groundHeight_ = s->groundHeight;
    }

    void Visit(const Transform& t, const Mat4& parent, float alpha) {
        const SceneObject& object = t.Owner();
        if (!object.ActiveInHierarchy())
            return;
        // An opacity counts for everything its object draws, whatever the order of components;
        // found in the short list of live ones, not by a look at every component.
        for (const Handle<Opacity>& live : Opacity::Live())
            if (const Opacity* o = live.Get(); o && &o->Owner() == &object)
                alpha *= Clamp01(o->alpha);
        if (!(alpha > 0))
            return; // nothing of this subtree shows
        const std::size_t n = object.ComponentCount();
        const Mat4 world = parent * Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        for (std::size_t i = 0; i < n; ++i) {
            const Component* c = object.ComponentAt(i);
            if (!c->IsAlive())
                continue;
            const std::type_info& type = typeid(*c);
            // The interface is drawn on its own; under a switched-off canvas nothing is drawn,
            // its texts are no world labels.
            if (type == typeid(Canvas))
                return;
            if (!c->Enabled())
                continue;
            if (type == typeid(MeshRenderer))
                Mesh(static_cast<const MeshRenderer&>(*c), world, alpha);
            else if (type == typeid(ParticleEmitter))
                Particles(static_cast<const ParticleEmitter&>(*c));
            else if (type == typeid(BlobShadow))
                Shadow(static_cast<const BlobShadow&>(*c), world, alpha);
            else if (type == typeid(Text))
                Label(static_cast<const Text&>(*c), world, alpha);
        }
        for (const Transform* child : t.Children())
            Visit(*child, world, alpha);
    }

private:
    void Mesh(const MeshRenderer& mesh, const Mat4& world, float alpha) {
        const auto shape = static_cast<std::size_t>(mesh.shape);
        Color color = mesh.GetColor();
        if (alpha < 1) {
            color.a *= alpha;
            auto& batch = list_.fadedMeshes[shape];
            batch.emplace_back();
            Store(batch.back(), world, color);
            return;
        }
        auto& batch = list_.meshes[shape];
        batch.emplace_back();
        Store(batch.back(), world, color);
    }

    // Takes no world matrix: particle positions are used as they are, as world positions.
    void Particles(const ParticleEmitter& emitter) {
        auto& batch = list_.meshes[static_cast<std::size_t>(PrimitiveShape::Cube)];
        for (std::size_t i = 0, n = emitter.ParticleCount(); i < n; ++i) {
            const Particle& p = emitter.At(i);
            // Share of the lifetime left, from 1 down to 0. The square root keeps a particle large
            // for longer and shrinks it fast at the end: at age 1.5 of 2, life is 0.25 and the
            // size is halved. A lifetime of zero gives size 0, which is skipped.
            const float life = p.lifetime > 0 ? Clamp01(1 - p.age / p.lifetime) : 0.0f;
            const float size = p.size * std::sqrt(life);
            if (!(size > 0))
                continue;
            batch.emplace_back();
            Store(batch.back(), Mat4::TRS(p.position, Quat{}, {size, size, size}), emitter.color);
        }
    }

    void Shadow(const BlobShadow& shadow, const Mat4& world, float alpha) {
        const Vec3 at = Translation(world);
        // The plane it lies on: the ground, or the surface set for it.
        Vec3 normal = Vec3::Up();
        Vec3 onPlane{at.x, groundHeight_, at.z};
        float lift = kShadowLift;
        if (shadow.IfOnSurface()) {
            const Vec3 n = shadow.SurfaceNormal();
            if (n.Length() > 1e-4f)
                normal = n.Normalized();
            onPlane = shadow.SurfacePoint();
            lift = kSurfaceShadowLift;
        }
        const float height = Vec3::Dot(at - onPlane, normal);
        if (height < -0.5f || !(shadow.fadeHeight > 0))
            return; // under its surface: nothing to cast on
        const float fade = 1 - Clamp01(height / shadow.fadeHeight);
        const float strength = Clamp01(shadow.strength) * fade * alpha;
        const float r = shadow.radius * std::max(ColumnLength(world, 0), ColumnLength(world, 2)) *
                        (1 + 0.3f * (1 - fade));
        if (!(strength > 0.01f) || !(r > 0))
            return;
        // Two axes in the plane; for the ground they are world x and z.
        Vec3 u = Vec3::Cross(normal, {0, 0, 1});
        if (u.Length() < 1e-3f)
            u = Vec3::Cross(normal, {1, 0, 0});
        u = u.Normalized() * r;
        const Vec3 v = Vec3::Cross(u, normal);
        const Vec3 c = at - normal * (height - lift);
        list_.shadows.Quad(c - u - v, c + u - v, c + u + v, c - u + v, {-1, -1}, {1, 1},
                           Color{0, 0, 0, strength}, SpriteMode::Blob);
    }

    void Label(const Text& text, const Mat4& world, float alpha) {
        if (!atlas_ || text.GetText().empty())
            return;
        const float scale = ColumnLength(world, 1) * kWorldFontScale;
        if (!(scale > 0))
            return;
        quads_.clear();
        LayOutText(*atlas_, text.Runs(), text.fontSize, text.alignment, TextBox{{0, 0}, {0, 0}},
                   false, quads_);
        const Vec3 origin = Translation(world);
        const Vec3 right = list_.cameraRight * scale;
        const Vec3 up = list_.cameraUp * scale;
        for (const GlyphQuad& q : quads_) {
            const float shear = q.italicShear * (q.max.y - q.min.y);
            auto at = [&](float x, float y) { return origin + right * x + up * y; };
            Color color = q.color;
            color.a *= alpha;
            // Outlined: numbers read over grass, planks and figures alike.
            list_.labels.Quad(at(q.min.x, q.min.y), at(q.max.x, q.min.y),
                              at(q.max.x + shear, q.max.y), at(q.min.x + shear, q.max.y),
                              {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color,
                              SpriteMode::Outlined);
        }
    }

    const GlyphAtlas* atlas_;
    DrawList& list_;
    float groundHeight_ = 0;
    // Kept across frames: laying out the texts of a frame allocates nothing once it has grown.
    std::vector<GlyphQuad>& quads_ = GlyphScratch();
};

} // namespace

void GatherWorld(const Scene& scene, const Camera* camera, const GlyphAtlas* atlas,
                 DrawList& list) {
    if (!camera)
        return;
    list.hasCamera = true;
    list.view = camera->ViewMatrix();
    list.projection = camera->ProjectionMatrix();
    const Transform& eye = camera->GetTransform();
    list.cameraPosition = camera->ViewPosition();
    list.cameraRight = eye.Right();
    list.cameraUp = eye.Up();
    WorldWalk walk(atlas, list);
    walk.Settings(scene);
    for (const Transform* root : scene.Roots())
        walk.Visit(*root, Mat4::Identity(), 1.0f);
}

} // namespace engine
