#pragma once

namespace engine::gl {

// GLSL ES 3.00, so the same text compiles on OpenGL ES 3.0 and WebGL 2.

// Instanced solids: a directional light over a soft sky-and-ground ambient, faded into the
// horizon with distance (evenly, so the far ground melts into the sky without a seam); opaque, or
// with the instance's alpha for the faded ones.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform highp vec4 uGround; // height, 1 / patch size, strength, unused
uniform vec3 uPatchLight;
uniform vec3 uPatchDark;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix carries normals through any scale, even a flattened one.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
    // Normalised here, at full precision: a large object's cofactors overflow half floats.
    float len = length(n);
    vNormal = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
    vWorld = world.xyz;
    vColor = aColor;
    // The ground (faces turned up at the ground's height) carries soft patches, lighter and
    // darker, from a few waves of the world position: worked out per vertex, on the ground's
    // fine rings, into the colour the pixels take anyway, so they pay nothing for them.
    if (uGround.z > 0.0 && vNormal.y > 0.99 && abs(world.y - uGround.x) < 0.01) {
        vec2 p = world.xz * uGround.y;
        float v = (sin(p.x + 1.7 * sin(p.y * 0.53)) + sin(p.y * 0.87 + 1.3 * sin(p.x * 0.41))) * 0.5;
        float light = smoothstep(0.25, 0.85, v) * uGround.z;
        float dark = (1.0 - smoothstep(-0.9, -0.3, v)) * uGround.z;
        vColor.rgb = mix(mix(aColor.rgb, uPatchLight, light), uPatchDark, dark);
    }
    gl_Position = uViewProjection * world;
}
)";

// World positions in highp: levels lie far from the origin after a long session.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in highp vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform highp vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uOpaque;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = base * (ambient + uLightColor * diffuse);
    float fog = clamp((distance(vWorld, uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), mix(vColor.a, 1.0, uOpaque));
}
)";

// Coloured quads: plain, glyphs from the font's distance field (with or without a rim), soft
// shadow spots and round knobs.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Modes: 0 plain, 1 glyph, 3 shadow spot, 4 knob; any other value draws a rimmed glyph. In modes 3
// and 4, vUv is an offset from the centre with the edge at length 1, not an atlas position; a
// shadow at r = 0.5 keeps 0.75 squared, about 0.56 of its alpha. fwidth ties edge softness to
// pixel size. The rim shows only where uRimEdge lies below uEdge.
inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uAtlas;
uniform vec4 uRimColor;
uniform float uEdge;
uniform float uRimEdge;
out vec4 fragColor;
void main() {
    if (vMode == 0) {
        fragColor = vColor;
        return;
    }
    if (vMode == 3) {
        float r = clamp(length(vUv), 0.0, 1.0);
        float soft = 1.0 - r * r;
        fragColor = vec4(vColor.rgb, vColor.a * soft * soft);
        return;
    }
    if (vMode == 4) {
        float r = length(vUv);
        float w = max(fwidth(r), 1e-4);
        float inside = 1.0 - smoothstep(1.0 - w, 1.0, r);
        float shade = mix(1.0, 0.82, smoothstep(0.72 - w, 0.72, r));
        fragColor = vec4(vColor.rgb * shade, vColor.a * inside);
        return;
    }
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-3);
    float body = smoothstep(uEdge - w, uEdge + w, d);
    if (vMode == 1) {
        fragColor = vec4(vColor.rgb, vColor.a * body);
        return;
    }
    float rim = smoothstep(uRimEdge - w, uRimEdge + w, d);
    fragColor = vec4(mix(uRimColor.rgb, vColor.rgb, body), vColor.a * rim);
}
)";

// The 3D scene drawn at a lower resolution, stretched over the whole framebuffer: one triangle
// that covers the screen, its corners made from the vertex number.
inline constexpr const char* kPresentVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kPresentFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

} // namespace engine::gl
