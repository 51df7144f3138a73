#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/log.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// ---- shaders (the same text for GL 3.3 core and GLES 3.0; only the header differs) ----

// Linear fog by eye depth, shared by the mesh and effect fragment shaders.
const char* fogFunction = R"(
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

const char* meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out float vDepth;
void main() {
    vec4 eye = uView * uModel * vec4(aPosition, 1.0);
    vDepth = -eye.z;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uProjection * eye;
}
)";

const char* meshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(vNormal), uLightDirection), 0.0);
        color = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    color = Fog(color, vDepth);
    fragColor = vec4(color, base.a);
}
)";

// Particles and trails: soft-edged, camera-facing, in world space.
const char* effectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 eye = uView * vec4(aPosition, 1.0);
    vDepth = -eye.z;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * eye;
}
)";

const char* effectFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() {
    vec2 d = vUv * 2.0 - 1.0;
    float soft = clamp(1.0 - dot(d, d), 0.0, 1.0);
    vec3 color = vColor.rgb;
    color = Fog(color, vDepth);
    fragColor = vec4(color, vColor.a * soft);
}
)";

const char* overlayVertex = R"(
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

const char* overlayFragment = R"(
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

constexpr int overlayFloats = 10;

glm::vec2 RectPoint(const OverlayQuad& q, glm::vec2 local) {
    // Bilinear over the four corners; local in 0..1.
    const glm::vec2 bottom = glm::mix(q.corners[0], q.corners[1], local.x);
    const glm::vec2 top = glm::mix(q.corners[3], q.corners[2], local.x);
    return glm::mix(bottom, top, local.y);
}

glm::vec2 RectUv(const OverlayQuad& q, glm::vec2 local) {
    // v runs from the top of the texture; local y from the bottom of the quad.
    return {q.uvMin.x + (q.uvMax.x - q.uvMin.x) * local.x, q.uvMax.y + (q.uvMin.y - q.uvMax.y) * local.y};
}

}  // namespace

GlRenderer::GlRenderer(bool useGles) : gles(useGles) {
    description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    meshProgram = Compile(meshVertex, (std::string(fogFunction) + meshFragment).c_str(), "mesh");
    effectProgram = Compile(effectVertex, (std::string(fogFunction) + effectFragment).c_str(), "effect");
    overlayProgram = Compile(overlayVertex, overlayFragment, "overlay");
    glGenVertexArrays(1, &dynamicArray);
    glGenBuffers(1, &dynamicBuffer);
}

GlRenderer::~GlRenderer() {
    for (auto& [serial, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [serial, m] : meshes) {
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
        glDeleteVertexArrays(1, &m.vertexArray);
    }
    glDeleteBuffers(1, &dynamicBuffer);
    glDeleteVertexArrays(1, &dynamicArray);
    for (unsigned p : {meshProgram, effectProgram, overlayProgram}) glDeleteProgram(p);
}

void GlRenderer::SetFog(unsigned program, const FogSettings& fog) {
    glUniform1i(glGetUniformLocation(program, "uFog"), fog.enabled ? 1 : 0);
    glUniform1f(glGetUniformLocation(program, "uFogStart"), fog.start);
    glUniform1f(glGetUniformLocation(program, "uFogEnd"), fog.end);
    glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, glm::value_ptr(glm::vec3(fog.color)));
}

unsigned GlRenderer::Compile(const char* vertex, const char* fragment, const char* name) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    auto stage = [&](GLenum kind, const char* body) {
        const std::string source = header + body;
        const char* text = source.c_str();
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
        }
        return shader;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log);
    }
    return program;
}

const GlRenderer::MeshBuffers& GlRenderer::Upload(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.serial);
    MeshBuffers& b = it->second;
    if (!added) return b;
    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.vertexBuffer);
    glGenBuffers(1, &b.indexBuffer);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<void*>(offsetof(Mesh::Vertex, uv)));
    glBindVertexArray(0);
    return b;
}

unsigned GlRenderer::TextureId(const Texture& texture) {
    TextureEntry& entry = textures[texture.serial];
    if (entry.id && entry.version == texture.version) return entry.id;
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.channels == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture.pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels.data());
    }
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture.version;
    return entry.id;
}

void GlRenderer::OnRender(World& world) {
    RenderWorld& look = GetRenderWorld(world);
    width = std::max(1, static_cast<int>(look.ScreenSize().x));
    height = std::max(1, static_cast<int>(look.ScreenSize().y));
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);

    Camera* camera = Camera::Main(world);
    const glm::vec4 clear = look.fog.enabled ? look.fog.color : (camera ? camera->clearColor : glm::vec4(0, 0, 0, 1));
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const glm::mat4 view = camera->View();
        const glm::mat4 projection = camera->Projection(static_cast<float>(width) / static_cast<float>(height));
        DrawMeshes(world, view, projection);
        DrawEffects(world, view, projection);
    }
    DrawOverlay(world);
    ++look.framesRendered;
}

void GlRenderer::DrawMeshes(World& world, const glm::mat4& view, const glm::mat4& projection) {
    RenderWorld& look = GetRenderWorld(world);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the +z-forward world is mirrored into GL's eye space
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram);
    auto at = [&](const char* name) { return glGetUniformLocation(meshProgram, name); };
    glUniformMatrix4fv(at("uView"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(at("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));

    glm::vec3 toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f));
    glm::vec3 lightColor(0.8f);
    for (DirectionalLight* light : world.FindComponents<DirectionalLight>()) {
        if (!light->IsActiveAndEnabled()) continue;
        toLight = -light->GetTransform().Forward();
        lightColor = light->color * light->intensity;
        break;
    }
    // Lighting happens in eye space: turn the light with the view.
    const glm::vec3 eyeLight = glm::normalize(glm::mat3(view) * toLight);
    glUniform3fv(at("uLightDirection"), 1, glm::value_ptr(eyeLight));
    glUniform3fv(at("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(at("uAmbient"), 1, glm::value_ptr(look.ambient));
    SetFog(meshProgram, look.fog);
    glUniform1i(at("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);

    // Opaque first, then the see-through ones far to near.
    std::vector<MeshRenderer*> opaque, clear;
    for (MeshRenderer* r : world.FindComponents<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        (r->color.a < 0.999f ? clear : opaque).push_back(r);
    }
    std::sort(clear.begin(), clear.end(), [&](MeshRenderer* a, MeshRenderer* b) {
        return (view * glm::vec4(a->GetTransform().Position(), 1)).z < (view * glm::vec4(b->GetTransform().Position(), 1)).z;
    });
    auto draw = [&](MeshRenderer* r) {
        auto mesh = r->GetMesh();
        if (!mesh) return;
        const MeshBuffers& buffers = Upload(*mesh);
        const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(view * model)));
        glUniformMatrix4fv(at("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(at("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(at("uColor"), 1, glm::value_ptr(r->color));
        glUniform1i(at("uUnlit"), r->unlit ? 1 : 0);
        TexturePtr texture = r->GetTexture();
        glUniform1i(at("uTextured"), texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, TextureId(*texture));
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
    };
    for (MeshRenderer* r : opaque) draw(r);
    glDepthMask(GL_FALSE);
    for (MeshRenderer* r : clear) draw(r);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    DrawSprites(world);
}

void GlRenderer::DrawSprites(World& world) {
    // World sprites: unlit textured quads through the overlay shader's texture path would lose
    // depth, so they go through the mesh shader with a quad scaled to the sprite and its uvs
    // baked into a small mesh of their own.
    glUseProgram(meshProgram);
    auto at = [&](const char* name) { return glGetUniformLocation(meshProgram, name); };
    glUniform1i(at("uUnlit"), 1);
    glUniform1i(at("uTextured"), 1);
    for (SpriteRenderer* r : world.FindComponents<SpriteRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->sprite || !r->sprite->texture) continue;
        const Sprite& sprite = *r->sprite;
        Mesh quad;
        const glm::vec2 half = sprite.size / SpriteRenderer::pixelsPerUnit * 0.5f;
        const glm::vec3 n(0, 0, -1);
        quad.vertices = {{{-half.x, -half.y, 0}, n, {sprite.uvMin.x, sprite.uvMax.y}},
                         {{half.x, -half.y, 0}, n, {sprite.uvMax.x, sprite.uvMax.y}},
                         {{half.x, half.y, 0}, n, {sprite.uvMax.x, sprite.uvMin.y}},
                         {{-half.x, half.y, 0}, n, {sprite.uvMin.x, sprite.uvMin.y}}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        const MeshBuffers& buffers = Upload(quad);
        const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        glUniformMatrix4fv(at("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(at("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
        glUniform4fv(at("uColor"), 1, glm::value_ptr(r->color));
        glBindTexture(GL_TEXTURE_2D, TextureId(*sprite.texture));
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        // The quad is made each frame; its buffers go with it.
        auto it = meshes.find(quad.serial);
        glDeleteBuffers(1, &it->second.vertexBuffer);
        glDeleteBuffers(1, &it->second.indexBuffer);
        glDeleteVertexArrays(1, &it->second.vertexArray);
        meshes.erase(it);
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawEffects(World& world, const glm::mat4& view, const glm::mat4& projection) {
    RenderWorld& look = GetRenderWorld(world);
    effectBatch.clear();
    const glm::mat4 inverseView = glm::inverse(view);
    const glm::vec3 right = glm::vec3(inverseView[0]);
    const glm::vec3 up = glm::vec3(inverseView[1]);
    const glm::vec3 eye = glm::vec3(inverseView[3]);
    auto vertex = [&](glm::vec3 p, glm::vec2 uv, const glm::vec4& c) {
        effectBatch.insert(effectBatch.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    };
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec4& ca, const glm::vec4& cb) {
        vertex(a, {0, 0}, ca);
        vertex(b, {1, 0}, ca);
        vertex(c, {1, 1}, cb);
        vertex(a, {0, 0}, ca);
        vertex(c, {1, 1}, cb);
        vertex(d, {0, 1}, cb);
    };
    for (ParticleSystem* system : world.FindComponents<ParticleSystem>()) {
        if (!system->IsActiveAndEnabled()) continue;
        for (const Particle& p : system->Particles()) {
            const float h = p.size * 0.5f;
            const glm::vec3 rx = right * h, uy = up * h;
            quad(p.position - rx - uy, p.position + rx - uy, p.position + rx + uy, p.position - rx + uy, p.color, p.color);
        }
    }
    for (TrailRenderer* trail : world.FindComponents<TrailRenderer>()) {
        if (!trail->IsActiveAndEnabled()) continue;
        const auto& points = trail->Points();
        for (size_t i = 1; i < points.size(); ++i) {
            const glm::vec3 a = points[i - 1].position, b = points[i].position;
            glm::vec3 across = glm::cross(b - a, eye - a);
            if (glm::dot(across, across) < 1e-12f) continue;
            across = glm::normalize(across);
            auto width = [&](const TrailPoint& p) {
                const float age = std::clamp(p.age / std::max(trail->time, 1e-3f), 0.0f, 1.0f);
                return glm::mix(trail->startWidth, trail->endWidth, age) * 0.5f;
            };
            auto colorAt = [&](const TrailPoint& p) {
                glm::vec4 c = trail->color;
                c.a *= 1.0f - std::clamp(p.age / std::max(trail->time, 1e-3f), 0.0f, 1.0f);
                return c;
            };
            const float wa = width(points[i - 1]), wb = width(points[i]);
            // Across the ribbon the soft edge comes from uv.x; along it stays full.
            const glm::vec4 ca = colorAt(points[i - 1]), cb = colorAt(points[i]);
            vertex(a - across * wa, {0, 0.5f}, ca);
            vertex(a + across * wa, {1, 0.5f}, ca);
            vertex(b + across * wb, {1, 0.5f}, cb);
            vertex(a - across * wa, {0, 0.5f}, ca);
            vertex(b + across * wb, {1, 0.5f}, cb);
            vertex(b - across * wb, {0, 0.5f}, cb);
        }
    }
    if (effectBatch.empty()) return;
    glUseProgram(effectProgram);
    auto at = [&](const char* name) { return glGetUniformLocation(effectProgram, name); };
    glUniformMatrix4fv(at("uView"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(at("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    SetFog(effectProgram, look.fog);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // glowing sparks and tracers add up
    glDepthMask(GL_FALSE);
    glBindVertexArray(dynamicArray);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectBatch.size() * sizeof(float)), effectBatch.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glDisableVertexAttribArray(3);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effectBatch.size() / 9));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::AddOverlayQuad(const OverlayQuad& q) {
    const float mask = q.mask ? 1.0f : 0.0f, gray = q.gray ? 1.0f : 0.0f;
    auto vertex = [&](glm::vec2 local) {
        const glm::vec2 p = RectPoint(q, local), uv = RectUv(q, local);
        batch.insert(batch.end(), {p.x, p.y, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a, mask, gray});
    };
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill == FillMethod::Horizontal) {
        const float from = q.fillFromEnd ? 1 - amount : 0, to = q.fillFromEnd ? 1 : amount;
        if (to <= from) return;
        for (glm::vec2 l : {glm::vec2(from, 0), glm::vec2(to, 0), glm::vec2(to, 1), glm::vec2(from, 0), glm::vec2(to, 1),
                            glm::vec2(from, 1)})
            vertex(l);
        return;
    }
    if (q.fill == FillMethod::Radial && amount < 1) {
        if (amount <= 0) return;
        // A fan from the centre, starting at the top, turning clockwise (or the other way).
        const int segments = std::max(1, static_cast<int>(std::ceil(64 * amount)));
        auto edge = [](float angle) {
            const glm::vec2 d(std::sin(angle), std::cos(angle));
            const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            return glm::vec2(0.5f) + d * k;
        };
        const float sweep = 6.2831853f * amount * (q.fillFromEnd ? -1.0f : 1.0f);
        for (int s = 0; s < segments; ++s) {
            const float a0 = sweep * static_cast<float>(s) / segments, a1 = sweep * static_cast<float>(s + 1) / segments;
            vertex({0.5f, 0.5f});
            vertex(edge(a0));
            vertex(edge(a1));
        }
        return;
    }
    for (glm::vec2 l : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
        vertex(l);
}

void GlRenderer::FlushOverlay(const Texture* texture, const glm::vec4* clip) {
    if (batch.empty()) return;
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(clip->x), static_cast<GLint>(clip->y), static_cast<GLsizei>(std::max(0.0f, clip->z)),
                  static_cast<GLsizei>(std::max(0.0f, clip->w)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, TextureId(texture ? *texture : *WhiteTexture()));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(float)), batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size() / overlayFloats));
    batch.clear();
}

void GlRenderer::DrawOverlay(World& world) {
    RenderWorld& look = GetRenderWorld(world);
    if (look.overlay.quads.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram);
    glUniform2f(glGetUniformLocation(overlayProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(overlayProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(dynamicArray);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
    const GLsizei stride = overlayFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));

    // Quads keep their order; consecutive ones with the same texture and clip share a draw.
    const Texture* texture = nullptr;
    std::optional<glm::vec4> clip;
    bool started = false;
    for (const OverlayQuad& q : look.overlay.quads) {
        const Texture* t = q.texture ? q.texture.get() : nullptr;
        if (started && (t != texture || q.clip != clip)) FlushOverlay(texture, clip ? &*clip : nullptr);
        texture = t;
        clip = q.clip;
        started = true;
        AddOverlayQuad(q);
    }
    FlushOverlay(texture, clip ? &*clip : nullptr);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (width <= 0 || height <= 0) return false;
    w = width;
    h = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    return true;
}

}  // namespace engine
