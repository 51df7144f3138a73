#include "engine/render/gl_shaders.h"

namespace engine::gl_shaders {

// Linear fog by eye depth, shared by the mesh and world fragment shaders.
const char* const fogFunction = R"(
uniform int uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uFogColor;
vec3 Fog(vec3 color, float depth) {
    if (uFog != 1) return color;
    float keep = clamp((uFogEnd - depth) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
    return mix(uFogColor, color, keep);
}
)";

// One instance per drawn mesh: its model matrix, the matrix for its normals and its colour.
// Lighting happens in world space. Compiled with TEXTURED for meshes that have a texture. Mesh
// uvs run up the picture (v grows with y on the primitives) while images are stored from the
// top, so v is turned over. The fog's eye depth is the clip w of our perspective, which the
// fragment has as 1 / gl_FragCoord.w: one value fewer to interpolate over every triangle, and
// meshes are most of a frame's triangles.
const char* const meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vNormal = iNormal * aNormal;
    vColor = aColor * iColor;
#ifdef TEXTURED
    vUv = vec2(aUv.x, 1.0 - aUv.y);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Unlit meshes draw with ambient 1 and no sun, so there is no branch for them.
const char* const meshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    float diffuse = max(dot(normalize(vNormal), uLightDirection), 0.0);
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(Fog(color, 1.0 / gl_FragCoord.w), base.a);
}
)";

// Particles, trails and sprites: vertices already in world space.
const char* const worldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uDepthAxis;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vDepth = dot(uDepthAxis.xyz, aPosition) + uDepthAxis.w;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Particles and trails: soft-edged.
const char* const effectFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() {
    vec2 d = vUv * 2.0 - 1.0;
    float soft = clamp(1.0 - dot(d, d), 0.0, 1.0);
    fragColor = vec4(Fog(vColor.rgb, vDepth), vColor.a * soft);
}
)";

const char* const spriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    fragColor = vec4(Fog(base.rgb, vDepth), base.a);
}
)";

// The sky: one triangle over the whole screen at the far plane, drawn where nothing else was.
// Each corner carries the far point it covers (homogeneous, so it interpolates true).
const char* const skyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vFar = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// The fog's colour at the horizon and below, turning to the sky's colour overhead.
const char* const skyFragment = R"(
in vec4 vFar;
uniform vec3 uEye;
uniform vec4 uSky;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 toSky = normalize(vFar.xyz / vFar.w - uEye);
    float up = smoothstep(0.0, 0.5, toSky.y);
    fragColor = vec4(mix(uFogColor, uSky.rgb, up * uSky.a), 1.0);
}
)";

// Blob shadows: one instance each, a quad on the ground from its middle (xyz, darkness in w)
// and its half-axes across and along (x and z of each). The corners come in as a strip.
const char* const shadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iAxes;
uniform mat4 uViewProjection;
uniform vec4 uDepthAxis;
out vec2 vLocal;
out float vStrength;
out float vDepth;
void main() {
    vec3 world = iCentre.xyz + vec3(iAxes.x, 0.0, iAxes.y) * aCorner.x + vec3(iAxes.z, 0.0, iAxes.w) * aCorner.y;
    vDepth = dot(uDepthAxis.xyz, world) + uDepthAxis.w;
    vLocal = aCorner;
    vStrength = iCentre.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Darkest in the middle and fading to nothing at the rim. Black in fog is the fog's colour, so
// a far shadow darkens the ground no more than the fog lets the ground itself show.
const char* const shadowFragment = R"(
in vec2 vLocal;
in float vStrength;
in float vDepth;
out vec4 fragColor;
void main() {
    float r2 = dot(vLocal, vLocal);
    float fade = clamp(1.0 - r2, 0.0, 1.0);
    fragColor = vec4(Fog(vec3(0.0), vDepth), vStrength * fade * fade);
}
)";

const char* const overlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const overlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (vMode.x > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
    if (vMode.y > 0.5) {
        float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
        texel.rgb = vec3(grey);
    }
    fragColor = texel * vColor;
}
)";

}  // namespace engine::gl_shaders
