/*
 * Draws a world's cameras and overlay with OpenGL or GLES: texture cameras first, then the main
 * camera, then the overlay. A camera pass gathers what it may show into CPU lists, writes them to
 * the stream buffer in one mapping, then draws from the offsets WritePass left. Lists, batch
 * counts and offsets are members the next pass overwrites, so a pass must be gathered, written and
 * drawn before another starts. GPU copies of meshes, textures and targets are made on first use,
 * keyed by serial, and freed in the destructor. The bound* members mirror GL state for
 * DrawInstances and must be reset wherever other code changes program or texture.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/decal.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_simplify.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Only meshes of more vertices than this get coarse copies.
constexpr size_t coarseFromVertices = 80;
// The cubes along a mesh's longest side that its coarse and its coarser copy are made of.
constexpr int coarseCells = 5, coarsestCells = 2;

// Desktop GL's counting occlusion query; GLES 3.0 (and so WebGL2) knows only whether any
// sample passed, and its headers do not name this one.
constexpr GLenum samplesPassed = 0x8914;  // GL_SAMPLES_PASSED

// The gathering code pushes exactly this many floats per vertex and SetWorldVertexLayout reads
// them back at floats 0, 3 and 5, so the three must change together. A quad of two triangles is 6
// * 9 = 54 floats, 216 bytes.
constexpr int worldFloats = 9;    // x, y, z, u, v, r, g, b, a
// AddOverlayQuad writes this layout and DrawOverlay points its attributes at floats 0, 2, 4 and 8
// of it; a vertex is 40 bytes.
constexpr int overlayFloats = 10;  // x, y, u, v, r, g, b, a, mask, gray

glm::vec2 RectPoint(const OverlayQuad& q, glm::vec2 local) {
    // Bilinear over the four corners; local in 0..1.
    const glm::vec2 bottom = glm::mix(q.corners[0], q.corners[1], local.x);
    // The corners run around the quad, 0 and 1 along the bottom, then 2 top right and 3 top left,
    // so the top edge is mixed from 3 to 2 to go left to right like the bottom one.
    const glm::vec2 top = glm::mix(q.corners[3], q.corners[2], local.x);
    return glm::mix(bottom, top, local.y);
}

// With uvMin.y 0.2 and uvMax.y 0.6, a local y of 0 gives 0.6, 0.25 gives 0.5 and 1 gives 0.2.
// Partly filled quads pass in-between values, so their picture is cut off and not squeezed.
glm::vec2 RectUv(const OverlayQuad& q, glm::vec2 local) {
    // v runs from the top of the texture; local y from the bottom of the quad.
    return {q.uvMin.x + (q.uvMax.x - q.uvMin.x) * local.x, q.uvMax.y + (q.uvMin.y - q.uvMax.y) * local.y};
}

// The matrix that turns normals with the model: the cofactors of its 3 x 3 part, which is the
// inverse transpose up to scale (the shader normalises) and stays finite for a part squashed
// flat. A mirroring model turns it the other way, so faces keep facing out.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    const glm::vec3 a(model[0]), b(model[1]), c(model[2]);
    // A stretch by 2 along x gives the columns (1,0,0), (0,2,0) and (0,0,2): a normal (1,1,0)
    // becomes (1,2,0), leaning away from the stretched axis as the surface does.
    glm::mat3 n(glm::cross(b, c), glm::cross(c, a), glm::cross(a, b));
    // The dot product of a with b x c is the determinant, negative for a mirroring model. At 0, a
    // part squashed flat, the sign is left as it is.
    if (glm::dot(a, n[0]) < 0) n = -n;
    return n;
}

// Points attributes 0 to 2 of the vertex array now bound at `offset` bytes into the buffer now
// bound to GL_ARRAY_BUFFER. Callers must bind worldArray first and rely on the stream buffer still
// being bound from WritePass.
void SetWorldVertexLayout(size_t offset) {
    const GLsizei stride = worldFloats * sizeof(float);
    auto at = [offset](int floats) {
        return reinterpret_cast<void*>(offset + static_cast<size_t>(floats) * sizeof(float));
    };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(3));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(5));
}

}  // namespace

// Needs a current GL context of the kind `useGles` says, as it queries strings, compiles the
// programs and makes the fixed vertex arrays right away. A shader that fails to compile or link
// throws out of here.
GlRenderer::GlRenderer(bool useGles) : gles(useGles) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    webGl = gles && version.find("WebGL") != std::string::npos;
    const std::string device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description = version + " / " + device;
    // llvmpipe is Mesa's software rasteriser; DrawOpaque splits its pass with flushes for that
    // driver alone.
    flushWithinPass = !webGl && device.find("llvmpipe") != std::string::npos;
    using namespace gl_shaders;
    const std::string fog = fogFunction;
    plainMesh.id = Compile(meshVertex, fog + meshFragment, "mesh");
    // The define can lead the text because Compile puts the #version line before it, and GLSL
    // wants that line ahead of everything else. Both stages need the define, or their interfaces
    // would not match.
    texturedMesh.id = Compile(std::string("#define TEXTURED 1\n") + meshVertex,
                              "#define TEXTURED 1\n" + fog + meshFragment, "textured mesh");
    effectProgram.id = Compile(worldVertex, fog + effectFragment, "effect");
    spriteProgram.id = Compile(worldVertex, fog + spriteFragment, "sprite");
    shadowProgram.id = Compile(shadowVertex, fog + shadowFragment, "shadow");
    skyProgram.id = Compile(skyVertex, skyFragment, "sky");
    skyProgram.inverseViewProjection = glGetUniformLocation(skyProgram.id, "uInverseViewProjection");
    skyProgram.eye = glGetUniformLocation(skyProgram.id, "uEye");
    skyProgram.sky = glGetUniformLocation(skyProgram.id, "uSky");
    skyProgram.fogColor = glGetUniformLocation(skyProgram.id, "uFogColor");
    overlayProgram.id = Compile(overlayVertex, overlayFragment, "overlay");
    // Linking here means looking up uniform locations, so the programs must have been compiled
    // above. It also leaves the last program in use, which the end of the constructor undoes.
    for (MeshProgram* p : {&plainMesh, &texturedMesh}) Link(*p);
    for (WorldProgram* p : {&effectProgram, &spriteProgram, &shadowProgram}) Link(*p);
    overlayProgram.screen = glGetUniformLocation(overlayProgram.id, "uScreen");
    overlayProgram.texture = glGetUniformLocation(overlayProgram.id, "uTexture");
    glUseProgram(overlayProgram.id);
    // A sampler's unit is part of the program's own state, so setting it once to unit 0 is enough;
    // drawing code then just binds its texture to that unit.
    glUniform1i(overlayProgram.texture, 0);

    white = WhiteTexture();
    // Off WebGL the renderer waits for the frame before each one it begins: the stream's halves.
    stream = std::make_unique<StreamBuffer>(!webGl, !webGl);
    // On GLES the query id is not generated, and OnRender tests the id before it counts.
    if (!gles) glGenQueries(1, &fragmentQuery);
    glGenVertexArrays(1, &worldArray);
    glBindVertexArray(worldArray);
    glBindBuffer(GL_ARRAY_BUFFER, stream->Id());
    // The attributes are switched on once, but their pointers are left to SetWorldVertexLayout at
    // each draw, because the data's offset in the stream buffer changes from pass to pass.
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glGenVertexArrays(1, &overlayArray);
    glBindVertexArray(overlayArray);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    // A shadow is a strip of four corners, the same for all; the instances stream.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &shadowArray);
    glBindVertexArray(shadowArray);
    glGenBuffers(1, &shadowCorners);
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Attributes 1 and 2 hold a ShadowInstance and advance once per instance, while attribute 0
    // walks the four corners. DrawGround points the two at the current pass's instances.
    for (GLuint a = 1; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // One triangle that covers the whole clip square: its long edge from (3,-1) to (-1,3) passes
    // through the corner (1,1). Unlike two triangles it has no seam across the middle.
    const float skyTriangle[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &skyArray);
    glBindVertexArray(skyArray);
    glGenBuffers(1, &skyCorners);
    glBindBuffer(GL_ARRAY_BUFFER, skyCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof skyTriangle, skyTriangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The GL context the objects were made in must still be current here. Zero names, such as a
// program that was not made, are ignored by the GL delete calls.
GlRenderer::~GlRenderer() {
    if (lastFrameFence) glDeleteSync(static_cast<GLsync>(lastFrameFence));
    if (fragmentQuery) glDeleteQueries(1, &fragmentQuery);
    for (auto& [serial, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [serial, t] : targets) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [serial, m] : meshes) {
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
        glDeleteVertexArrays(1, &m.vertexArray);
    }
    stream.reset();
    glDeleteVertexArrays(1, &worldArray);
    glDeleteVertexArrays(1, &overlayArray);
    glDeleteVertexArrays(1, &shadowArray);
    glDeleteBuffers(1, &shadowCorners);
    glDeleteVertexArrays(1, &skyArray);
    glDeleteBuffers(1, &skyCorners);
    for (unsigned p : {plainMesh.id, texturedMesh.id, effectProgram.id, spriteProgram.id, shadowProgram.id,
                       skyProgram.id, overlayProgram.id})
        glDeleteProgram(p);
}

void GlRenderer::Link(MeshProgram& p) {
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.lightDirection = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.texture = at("uTexture");
    p.fog = {at("uFog"), at("uFogStart"), at("uFogEnd"), at("uFogColor")};
    glUseProgram(p.id);
    // A uniform the compiled shader does not use has location -1, as the sampler may in a program
    // without a texture. The program has to be in use before glUniform1i can set it.
    if (p.texture >= 0) glUniform1i(p.texture, 0);
}

void GlRenderer::Link(WorldProgram& p) {
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.depthAxis = at("uDepthAxis");
    p.texture = at("uTexture");
    p.fog = {at("uFog"), at("uFogStart"), at("uFogEnd"), at("uFogColor")};
    glUseProgram(p.id);
    if (p.texture >= 0) glUniform1i(p.texture, 0);
}

// Writes to the program in use, so call it after glUseProgram with the locations of that same
// program. The fog colour's alpha is dropped.
void GlRenderer::SetFog(const FogUniforms& at, const FogSettings& fog) {
    glUniform1i(at.enabled, fog.enabled ? 1 : 0);
    glUniform1f(at.start, fog.start);
    glUniform1f(at.end, fog.end);
    glUniform3fv(at.color, 1, glm::value_ptr(glm::vec3(fog.color)));
}

// Builds a program from two shader bodies without a version line, prepending the one for desktop
// GL or GLES. Returns the program's name, or throws std::runtime_error carrying `name` and the
// driver's log when a stage does not compile or the two do not link.
unsigned GlRenderer::Compile(const std::string& vertex, const std::string& fragment, const char* name) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    auto stage = [&](GLenum kind, const std::string& body) {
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
    // An attached shader is merely marked for deletion here, and goes when the program that holds
    // it is deleted.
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

// Gives the GPU copy of a mesh, making it the first time its serial is seen. Later calls look at
// the serial alone, so geometry changed under the same serial would not reach the GPU. Batches
// keep a pointer to the returned entry, so the map has to leave its entries in place as it grows.
const GlRenderer::MeshBuffers& GlRenderer::Upload(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.serial);
    MeshBuffers& b = it->second;
    if (!added) return b;
    b.indexCount = static_cast<int>(mesh.indices.size());
    b.vertexCount = static_cast<int>(mesh.vertices.size());
    if (!mesh.vertices.empty()) {
        glm::vec3 lo(mesh.vertices[0].position), hi(lo);
        for (const Mesh::Vertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // The bounding sphere sits at the middle of the vertices' box and reaches the farthest
        // vertex: points from (0,0,0) to (2,0,0) give centre (1,0,0) and radius 1. Gather culls
        // and picks detail by it.
        b.centre = (lo + hi) * 0.5f;
        for (const Mesh::Vertex& v : mesh.vertices) {
            b.radius = std::max(b.radius, glm::distance(v.position, b.centre));
            // One vertex with alpha under 1 makes the whole mesh see-through, which moves it from
            // the batched opaque pass to the sorted one.
            if (v.color.a < 1) b.seeThrough = true;
        }
    }
    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.vertexBuffer);
    glGenBuffers(1, &b.indexBuffer);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer's binding is recorded in the vertex array, so it must happen while that
    // array is bound; DrawInstances binds the array alone and relies on it for its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Mesh::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, color)));
    // The instance attributes read the stream buffer; each draw points them at its instances.
    for (GLuint a = 4; a < 12; ++a) {
        // Slots 4 to 7 take the model matrix's columns, 8 to 10 the normal matrix's and 11 the
        // colour; a divisor of 1 advances them once per instance instead of once per vertex.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return b;
}

// Gives the GL name of a texture, uploading its pixels when it is new or its version has moved,
// and tells through `seeThrough`, if given, whether it needs blending. An upload leaves the
// texture bound to the active unit, so callers bind what they want after calling this and not
// before.
unsigned GlRenderer::TextureId(const Texture& texture, bool* seeThrough) {
    if (texture.renderTarget) {
        // A render target has no pixels to look through, so it is taken as see-through without a
        // check; the camera that fills it may clear to a partly transparent colour.
        if (seeThrough) *seeThrough = true;
        return Target(texture).color;
    }
    TextureEntry& entry = textures[texture.serial];
    if (seeThrough) *seeThrough = entry.seeThrough;
    if (entry.id && entry.version == texture.version) return entry.id;
    texture.LoadPixels();
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Rows are packed without padding. With GL's default alignment of 4, a one-channel picture 3
    // pixels wide would be read as rows of 4 bytes and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.channels == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture.pixels.data());
        entry.seeThrough = true;
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels.data());
        entry.seeThrough = false;
        // Looks at the alpha bytes, at 3, 7, 11 and so on, and stops at the first that is not
        // full. An opaque picture is scanned to its end, but just once per version.
        for (size_t i = 3; i < texture.pixels.size(); i += 4)
            if (texture.pixels[i] < 255) {
                entry.seeThrough = true;
                break;
            }
    }
    if (seeThrough) *seeThrough = entry.seeThrough;
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    // No mipmaps are uploaded, so the minifying filter must be one that does not use them; GL's
    // default does, and the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture.version;
    ++stats.stateChanges;
    return entry.id;
}

// Gives the framebuffer behind a render texture, making it on first use and giving it new storage
// when the texture's size changes. Sizes below 1 are raised to 1. The object names stay the same
// through a resize, so a colour texture's id given out earlier remains valid.
GlRenderer::RenderTarget& GlRenderer::Target(const Texture& texture) {
    RenderTarget& t = targets[texture.serial];
    const int w = std::max(1, texture.width), h = std::max(1, texture.height);
    if (t.framebuffer && t.width == w && t.height == h) return t;
    if (!t.framebuffer) {
        glGenFramebuffers(1, &t.framebuffer);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    GLint bound = 0;
    // This can run in the middle of a pass, through TextureId, while a camera's framebuffer is
    // bound. The binding is put back so that the pass goes on drawing where it was.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // The target is returned even so, and as its size is already stored the message is logged once
    // per size, not on each frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render texture '" + texture.name + "' (" + std::to_string(w) + " x " + std::to_string(h) +
                   ") cannot be drawn into");
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return t;
}

// Gives the index of the batch for a mesh, texture, unlit flag and detail level, adding it if it
// is new. Indices are handed out because adding a batch may move the others in memory; a reference
// to a batch must not be kept across this call.
size_t GlRenderer::FindBatch(const BatchKey& key, const std::shared_ptr<const Mesh>& mesh,
                             const std::shared_ptr<Texture>& texture) {
    // batches.size() is the index the new batch will get, and try_emplace ignores it when the key
    // is known. The batch has to be appended right below to make that true.
    auto [it, added] = batchIndex.try_emplace(key, batches.size());
    const size_t at = it->second;
    if (!added) return at;
    Batch& b = batches.emplace_back();
    b.key = key;
    // The batch shares ownership of its mesh and texture, so both stay alive for drawing even when
    // the renderer that brought them has gone.
    b.mesh = mesh;
    b.texture = texture;
    b.buffers = &Upload(*mesh);
    b.triangles = b.buffers->indexCount / 3;
    // Coarse copies have level 1 or 2, so the nested calls stop here and the recursion goes one
    // deep.
    if (key.level == 0 && mesh->vertices.size() > coarseFromVertices) {
        // Both copies from the mesh itself, each only if it is smaller than the one before.
        size_t finer = at;
        // A mesh of 300 vertices whose copies have 120 and 20 gets both, chained full to coarse to
        // coarsest. If the first copy came out with 300 or more, the loop would end with no copy
        // at all, and `coarse` would keep the value that means none.
        size_t finerVertices = mesh->vertices.size();
        for (const auto& [level, cells] : {std::pair<uint8_t, int>{1, coarseCells}, {2, coarsestCells}}) {
            auto coarse = std::make_shared<const Mesh>(SimplifiedMesh(*mesh, cells));
            if (coarse->vertices.size() >= finerVertices) break;  // the coarser copy is for the smallest only
            BatchKey coarseKey = key;
            coarseKey.level = level;
            // This call can append to `batches` and leave `b` dangling, so from here on the
            // batches are reached by index.
            const size_t coarseAt = FindBatch(coarseKey, coarse, texture);
            batches[finer].coarse = coarseAt;
            finer = coarseAt;
            finerVertices = coarse->vertices.size();
        }
    }
    return at;
}

void GlRenderer::OnInput(World& world) { GetRenderWorld(world).pictureWanted = true; }

// Draws one frame. The stream's frame must be begun before the first pass maps it, and the wait
// for the previous frame comes after the last draw, as the fence it places has to stand behind all
// of this frame's work.
void GlRenderer::OnRender(World& world) {
    RenderWorld& look = GetRenderWorld(world);
    // At least one pixel each way, so that the aspect ratio in DrawCamera does not divide by zero.
    // The drawable is likewise kept no smaller than the picture.
    width = std::max(1, static_cast<int>(look.ScreenSize().x));
    height = std::max(1, static_cast<int>(look.ScreenSize().y));
    originX = static_cast<int>(world.PictureOrigin().x);
    originY = static_cast<int>(world.PictureOrigin().y);
    drawableWidth = std::max(width, static_cast<int>(world.DrawableSize().x));
    drawableHeight = std::max(height, static_cast<int>(world.DrawableSize().y));
    stats = {};
    stream->BeginFrame();

    // The sun: the first enabled light.
    toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f));
    // With no light on, the scene keeps this dim white and the slanted direction above it; the
    // loop replaces both at once.
    lightColor = glm::vec3(0.8f);
    for (size_t i = 0; i < look.lights.Slots(); ++i)
        if (DirectionalLight* light = look.lights.At(i); light && light->IsActiveAndEnabled()) {
            // The light shines along its forward axis, and shading wants the direction back to it.
            toLight = -light->GetTransform().Forward();
            lightColor = light->color * light->intensity;
            break;
        }

    // Texture cameras first: the screen's overlay may show what they drew.
    for (size_t i = 0; i < look.cameras.Slots(); ++i)
        if (Camera* c = look.cameras.At(i); c && !c->targetTexture.empty() && c->IsActiveAndEnabled())
            DrawCamera(world, *c, false);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor and the depth mask, so both are put in a known state before the
    // bars and the picture are cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (world.Letterboxed()) {
        // The bars around a letterboxed picture, in the UI's darkest slate.
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0.086f, 0.098f, 0.118f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(originX, originY, width, height);
    // The overlay is gathered first: it streams in the screen pass's one mapping.
    overlayVertices.clear();
    overlayRuns.clear();
    GatherOverlay(look);
    if (Camera* camera = Camera::Main(world)) {
        // Counting needs the wish for it and a query object, which GLES does not get. The query
        // spans the main camera's pass; texture cameras and the overlay stay outside it.
        const bool counting = countFragments && fragmentQuery;
        if (counting) glBeginQuery(samplesPassed, fragmentQuery);
        DrawCamera(world, *camera, true);
        if (counting) {
            glEndQuery(samplesPassed);
            fragmentsPending = true;
        }
    } else {
        // With no main camera the picture is black, but the overlay still has to be streamed. What
        // a texture camera left in the lists is emptied first, or WritePass would write it again.
        ClearPicture({0, 0, 0, 1});
        for (Batch& b : batches) b.count = 0;
        visible.clear();
        clearMeshes.clear();
        clearItems.clear();
        spriteVertices.clear();
        effectVertices.clear();
        blendedEffectVertices.clear();
        decalVertices.clear();
        decalTextures.clear();
        shadowInstances.clear();
        // Streams the overlay alone here and sets overlayOffset, which DrawOverlay reads.
        WritePass(true);
    }
    DrawOverlay(look);
    glBindVertexArray(0);
    stats.streamed = static_cast<int64_t>(stream->BytesThisFrame());
    stats.streamMaps = stream->MapsThisFrame();
    WaitForLastFrame();
    ++look.framesRendered;
}

// Gives the samples that passed the depth test in the last counted main pass. The first call after
// such a frame makes the CPU wait for the GPU's answer; later ones return the stored number.
uint64_t GlRenderer::FragmentsDrawn() {
    if (fragmentsPending) {
        GLuint samples = 0;  // 32 bits in GLES 3.0's call: thousands of full screens
        glGetQueryObjectuiv(fragmentQuery, GL_QUERY_RESULT, &samples);
        fragments = samples;
        fragmentsPending = false;
    }
    return fragments;
}

// The renderer's draws all go through here, so the statistics and the beforeDraw hook see each of
// them. The caller has the program, vertex array and blending set up already.
void GlRenderer::Submit(const DrawCall& call) {
    if (beforeDraw) beforeDraw(call);
    const int64_t vertices = static_cast<int64_t>(call.count) * call.instances;
    stats.vertices += vertices;
    // A strip of n corners makes n - 2 triangles, a list n / 3. Five shadows of 4 corners count 2
    // * 5 = 10 triangles; five instances of a 36-index mesh count 180 / 3 = 60.
    stats.triangles += call.mode == GL_TRIANGLE_STRIP ? static_cast<int64_t>(std::max(0, call.count - 2)) * call.instances
                                                      : vertices / 3;
    ++stats.drawCalls;
    if (call.indexed) {
        // The null pointer is an offset of 0 into the index buffer of the bound vertex array. An
        // indexed draw starts at its first index, and `first` is not used.
        glDrawElementsInstanced(call.mode, call.count, GL_UNSIGNED_INT, nullptr, call.instances);
    } else if (call.instances != 1) {
        // A lone shadow takes the plain call below, where attributes with a divisor simply read
        // their first instance.
        glDrawArraysInstanced(call.mode, call.first, call.count, call.instances);
    } else {
        glDrawArrays(call.mode, call.first, call.count);
    }
    if (call.flushAfter) glFlush();
}

// Puts a fence behind this frame and waits for the one put behind the frame before, then keeps the
// new one for the next call. The first frame finds no fence and does not wait.
void GlRenderer::WaitForLastFrame() {
    if (webGl) return;  // the browser paces frames and queues none past its own
    // The software driver queues frames as fast as the loop submits them and holds every
    // queued frame's memory; waiting for the frame before this one keeps one in flight.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the fence and the draws before it to the GPU now; otherwise they could sit in the
    // driver's queue while the CPU waits for older work.
    glFlush();
    if (lastFrameFence) {
        auto last = static_cast<GLsync>(lastFrameFence);
        GLenum result = GL_TIMEOUT_EXPIRED;
        // Up to ten waits of a second (10^9 nanoseconds) each, ending early once the fence is
        // reached or the wait fails.
        for (int second = 0; second < 10 && result == GL_TIMEOUT_EXPIRED; ++second)
            result = glClientWaitSync(last, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        if (result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) {
            // Logged once, while later frames still try their own fences. Nothing here turns the
            // stream's halves on again.
            if (!fenceTimedOut) Log::Error("the GPU did not finish a frame in 10 seconds; drawing on without waiting");
            fenceTimedOut = true;
            stream->UseHalves(false);  // nothing now says when a half is free again
        }
        glDeleteSync(last);
    }
    lastFrameFence = fence;
}

// Draws the world as one camera sees it, into the picture on the screen or into the camera's
// texture. On return the default framebuffer is bound, depth writes are on and face culling is
// off.
void GlRenderer::DrawCamera(World& world, const Camera& camera, bool toScreen) {
    RenderWorld& look = GetRenderWorld(world);
    PassView pass;
    glm::vec4 clear = camera.clearColor;
    if (toScreen) {
        pass.width = width;
        pass.height = height;
        if (look.fog.enabled) clear = look.fog.color;
        // The screen is cleared opaque whatever the camera asks for; a texture camera keeps its
        // own alpha, so its picture can be laid over something else.
        clear.a = 1;
        glViewport(originX, originY, pass.width, pass.height);
        glDepthMask(GL_TRUE);
        ClearPicture(clear);
    } else {
        const RenderTarget& target = Target(*camera.TargetTexture());
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        pass.width = target.width;
        pass.height = target.height;
        glViewport(0, 0, pass.width, pass.height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++stats.cameras;

    const Transform& t = camera.GetTransform();
    pass.view = camera.View();
    pass.projection = camera.Projection(static_cast<float>(pass.width) / static_cast<float>(pass.height));
    pass.viewProjection = pass.projection * pass.view;
    pass.eye = t.Position();
    pass.right = t.Right();
    pass.up = t.Up();
    const glm::vec3 forward = t.Forward();
    // Packs view depth into one dot product: xyz is the forward axis and w shifts the eye to 0.
    // With the eye at z = -10 looking along +z, w is 10, and a point at z = 5 has depth 5 + 10 =
    // 15.
    pass.depthAxis = glm::vec4(forward, -glm::dot(forward, pass.eye));
    // Frustum planes from the rows of view-projection, each pointing into the view.
    const glm::mat4 m = glm::transpose(pass.viewProjection);
    // After the transpose m[i] is row i. A point is inside the left plane when clip x >= -w, which
    // is (row 3 + row 0) applied to it >= 0, and inside the right one by the difference. The rows
    // for y and z give the other four planes.
    for (int i = 0; i < 3; ++i) {
        pass.planes[i * 2] = m[3] + m[i];
        pass.planes[i * 2 + 1] = m[3] - m[i];
    }
    // Unit normals turn a plane's value into a distance, which can then be compared with a
    // sphere's radius. The lower bound avoids dividing by zero for a degenerate plane.
    for (glm::vec4& p : pass.planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    // The pixels that one unit of height covers at depth 1 in a perspective view. With a 90 degree
    // view, projection[1][1] is 1, and 720 rows give 360; an object 1 unit high at depth 10 then
    // covers about 36 pixels.
    pass.pixelsAtDepth1 = pass.projection[1][1] * static_cast<float>(pass.height) * 0.5f;
    // On the screen the sky is the fog's colour, so whatever lies wholly past the fog's end
    // would be drawn in exactly that colour: it is left out.
    pass.cullDepth = camera.farClip;
    if (toScreen && look.fog.enabled)
        pass.cullDepth = std::min(pass.cullDepth, std::max(look.fog.end, camera.nearClip));

    // The order matters: the gathering steps fill the lists, CapDetail may still move instances to
    // coarser batches, and WritePass then fixes offsets from the final counts. Nothing may be
    // added to a list after that.
    Gather(look, camera, pass);
    GatherGround(look, camera, pass);
    GatherEffects(look, camera, pass);
    CapDetail();
    WritePass(toScreen);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Primitives wind counter-clockwise about their outward normals in our left-handed world,
    // which the view mirrors: a face towards the camera winds clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    // Opaque meshes fill the depth buffer first. What follows tests against it and blends over the
    // colour, so ground marks, sky, see-through items and effects are hidden by solid things but
    // do not hide one another.
    DrawOpaque(look, pass);
    DrawGround(look, pass);
    if (toScreen && look.fog.enabled && look.sky.a > 0) DrawSky(look, pass);
    DrawClear(look, pass);
    DrawEffects(look, pass);
    glDisable(GL_CULL_FACE);
    // Depth writes must be on again for the next pass, as its clear would otherwise leave the old
    // depth in place.
    glDepthMask(GL_TRUE);
    if (!toScreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Collects the meshes and sprites this camera may show. Solid meshes go to `visible` and are
// counted in their batch, see-through ones go to clearMeshes, and sprites become quads; clearItems
// holds the shared drawing order of the last two. What it learns about a mesh renderer stays in
// slotBatches for later frames.
void GlRenderer::Gather(RenderWorld& look, const Camera& camera, const PassView& pass) {
    for (Batch& b : batches) b.count = 0;
    visible.clear();
    clearMeshes.clear();
    clearItems.clear();
    clearTextures.clear();
    spriteVertices.clear();

    const ComponentList<MeshRenderer>& renderers = look.meshes;
    // One entry per slot of the renderers' list, reached by the same index. It grows and does not
    // shrink, so what was learnt about the other slots survives.
    if (slotBatches.size() < renderers.Slots()) slotBatches.resize(renderers.Slots());
    for (size_t i = 0; i < renderers.Slots(); ++i) {
        MeshRenderer* r = renderers.At(i);
        if (!r || !r->IsActiveAndEnabled() || !camera.Sees(r->Object().Layer())) continue;
        const std::shared_ptr<const Mesh>& mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const TexturePtr& texture = r->GetTexture();
        // Serial 0 stands for no texture, in the slot's memory and in the batch key alike.
        const uint64_t textureSerial = texture ? texture->serial : 0, textureVersion = texture ? texture->version : 0;
        SlotBatch& known = slotBatches[i];
        // The batch is looked up again when the slot is new (UINT32_MAX) or its mesh, texture or
        // unlit flag differs from last time. A different renderer of the same look in this slot
        // can go on using the batch.
        if (known.batch == UINT32_MAX || known.mesh != mesh->serial || known.texture != textureSerial ||
            known.unlit != r->unlit) {
            const BatchKey key{mesh->serial, textureSerial, r->unlit, 0};
            known.mesh = mesh->serial;
            known.texture = textureSerial;
            known.textureVersion = 0;
            known.batch = static_cast<uint32_t>(FindBatch(key, mesh, texture));
            known.unlit = r->unlit;
            known.seeThroughTexture = false;
            known.renderer = nullptr;  // its bounds are the new mesh's
        }
        // A render target comes through here on every pass whatever its version; TextureId hands
        // it to Target, which makes its storage or follows a change of size.
        if (texture && (known.textureVersion != textureVersion || texture->renderTarget)) {
            // Uploads a changed picture, and says again whether it is see-through.
            TextureId(*texture, &known.seeThroughTexture);
            known.textureVersion = textureVersion;
        }
        size_t batchAt = known.batch;
        // Taken after FindBatch, which may move the batches. Nothing below adds a batch before the
        // next turn of the loop, so the reference holds.
        const Batch& batch = batches[batchAt];

        // A renderer that has not moved since it was last seen here keeps its pose: most of a
        // level stands still, and its matrices need making only once.
        const Transform& transform = r->GetTransform();
        const uint32_t worldVersion = transform.WorldVersion();
        // All three must match for the stored pose to be good: the renderer's address, its
        // Joined() stamp, since a newcomer in this slot might have the same address, and the
        // transform's world version.
        if (known.renderer != r || known.joined != r->Joined() || known.worldVersion != worldVersion) {
            known.renderer = r;
            known.joined = r->Joined();
            known.worldVersion = worldVersion;
            known.model = transform.LocalToWorldMatrix();
            const glm::mat4& model = known.model;
            known.normal = NormalMatrix(model);
            known.centre = glm::vec3(model * glm::vec4(batch.buffers->centre, 1));
            // The longest of the matrix's columns is the largest scale. Scales of 1, 3 and 2 along
            // the axes make the radius three times as large, so the sphere still holds the whole
            // unevenly stretched mesh; at worst too little is culled.
            const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                                    glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                                    glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
            known.radius = batch.buffers->radius * scale;
        }
        const glm::vec3 centre = known.centre;
        const float radius = known.radius;
        const float depth = glm::dot(glm::vec3(pass.depthAxis), centre) + pass.depthAxis.w;
        // The sphere's nearest point is compared with the cull depth, then the whole sphere with
        // each plane, so a mesh that shows in part is kept.
        bool outside = depth - radius > pass.cullDepth;
        for (int p = 0; p < 6 && !outside; ++p)
            outside = glm::dot(glm::vec3(pass.planes[p]), centre) + pass.planes[p].w < -radius;
        if (outside) {
            ++stats.culled;
            continue;
        }
        const float pixels = 2 * radius * pass.pixelsAtDepth1;  // across, at depth 1
        // Compares size on screen without a division: pixels / depth < limit is the same as pixels
        // < limit * depth while depth is positive. A radius of 1 with 360 pixels per unit gives
        // 720, which at depth 20 is 36 pixels. Where depth is not above the radius the camera may
        // be inside the sphere, and full detail stays.
        if (batch.coarse != SIZE_MAX && depth > radius && pixels < coarseBelowPixels * depth) {
            batchAt = batch.coarse;
            ++stats.coarse;
            // Not an unlit part: those are the small bright touches (a zombie's eye in its
            // socket) whose pixel or two the coarser copy's shrunken shape would lose.
            if (!r->unlit && batches[batchAt].coarse != SIZE_MAX && pixels < coarsestBelowPixels * depth)
                batchAt = batches[batchAt].coarse;
        }

        // Any one of three makes a mesh see-through: its tint, its texture or its vertex colours.
        // The buffers asked are those of the level chosen above, since that is what will be drawn.
        if (r->color.a < 0.999f || (texture && known.seeThroughTexture) || batches[batchAt].buffers->seeThrough) {
            const glm::vec3 at(known.model[3]);
            // Sorted by the depth of the object's origin, as sprites are below, so that the two
            // kinds compare alike. The index is read before the push that follows, and so names
            // the entry about to be added.
            clearItems.push_back({glm::dot(glm::vec3(pass.depthAxis), at) + pass.depthAxis.w, false,
                                  static_cast<uint32_t>(clearMeshes.size()), static_cast<uint32_t>(batchAt)});
            clearMeshes.push_back({r, static_cast<uint32_t>(batchAt), depth, static_cast<uint32_t>(clearMeshes.size()),
                                   static_cast<uint32_t>(i)});
        } else {
            // See-through meshes are left out of this count, as they are drawn one by one from a
            // block of their own. WritePass sizes the batch's range by it.
            ++batches[batchAt].count;
            // `order` is the place in gathering order, which settles ties, and the last value is
            // the slot where WritePass finds the stored matrices.
            visible.push_back({r, static_cast<uint32_t>(batchAt), depth, static_cast<uint32_t>(visible.size()),
                               static_cast<uint32_t>(i)});
        }
    }

    const ComponentList<SpriteRenderer>& sprites = look.sprites;
    for (size_t i = 0; i < sprites.Slots(); ++i) {
        SpriteRenderer* r = sprites.At(i);
        if (!r || !r->IsActiveAndEnabled() || !r->sprite || !r->sprite->texture || !camera.Sees(r->Object().Layer()))
            continue;
        const Sprite& sprite = *r->sprite;
        const Texture* texture = sprite.texture.get();
        // The atlas's place in clearTextures serves as the item's batch number, so DrawClear can
        // join neighbouring sprites by comparing numbers. The search is linear, which suits a
        // handful of atlases.
        auto known = std::find(clearTextures.begin(), clearTextures.end(), texture);
        const auto textureAt = static_cast<uint32_t>(known - clearTextures.begin());
        if (known == clearTextures.end()) clearTextures.push_back(texture);
        const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        // From pixels to world units, then halved, as the corners are measured from the sprite's
        // middle.
        const glm::vec2 half = sprite.size / SpriteRenderer::pixelsPerUnit * 0.5f;
        auto corner = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0, 1)); };
        // Counter-clockwise from the bottom-left as the camera sees the sprite's front; v runs
        // from the top of the atlas.
        const glm::vec3 p[4] = {corner(-half.x, -half.y), corner(half.x, -half.y), corner(half.x, half.y),
                                corner(-half.x, half.y)};
        const glm::vec2 uv[4] = {{sprite.uvMin.x, sprite.uvMax.y},
                                 {sprite.uvMax.x, sprite.uvMax.y},
                                 {sprite.uvMax.x, sprite.uvMin.y},
                                 {sprite.uvMin.x, sprite.uvMin.y}};
        const glm::vec4& c = r->color;
        // The index is the quad's number in gathering order: with two quads stored, 108 floats /
        // 54 gives 2 for the third. WritePass uses it to find the quad again after the sort.
        clearItems.push_back({glm::dot(glm::vec3(pass.depthAxis), glm::vec3(model[3])) + pass.depthAxis.w, true,
                              static_cast<uint32_t>(spriteVertices.size() / (6 * worldFloats)), textureAt});
        for (int k : {0, 1, 2, 0, 2, 3})
            spriteVertices.insert(spriteVertices.end(), {p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
    }
    // The opaque near to far, so that what is hidden fails the depth test before it is shaded;
    // the order of gathering settles ties, so equal depths do not flicker.
    std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    // The see-through far to near; the order of joining settles ties likewise.
    std::sort(clearItems.begin(), clearItems.end(), [](const ClearItem& a, const ClearItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        // False sorts before true, so at the same depth a mesh is drawn before a sprite and the
        // sprite lies over it.
        if (a.sprite != b.sprite) return a.sprite < b.sprite;
        return a.index < b.index;
    });
}

// Keeps the full-detail triangles of a pass within fullDetailTriangles by giving the farthest
// meshes their coarse copies. Relies on `visible` being sorted near to far. A limit of 0 or less
// turns it off.
void GlRenderer::CapDetail() {
    if (fullDetailTriangles <= 0) return;
    detailed.clear();
    int64_t total = 0;
    for (uint32_t i = 0; i < visible.size(); ++i) {
        const Batch& b = batches[visible[i].batch];
        // Meshes already drawn coarse and those without a copy are neither counted nor changed.
        if (b.key.level != 0 || b.coarse == SIZE_MAX) continue;
        detailed.push_back(i);
        total += b.triangles;
    }
    if (total <= fullDetailTriangles) return;
    // Nearest first keep their detail (the list is near to far already); the rest of the
    // crowd takes its coarse copies.
    int64_t kept = 0;
    for (uint32_t i : detailed) {
        Visible& v = visible[i];
        Batch& full = batches[v.batch];
        // The sum goes on growing past the limit. With a limit of 10,000 and meshes of 4,000
        // triangles, the first two keep their detail, the third brings the sum to 12,000 and turns
        // coarse, and so do those behind it.
        kept += full.triangles;
        if (kept <= fullDetailTriangles) continue;
        const size_t coarse = full.coarse;
        if (batches[coarse].buffers->seeThrough) continue;  // it would have to be drawn far to near
        // The instance moves from one batch's count to the other's, and its own batch number must
        // follow below: WritePass reserves room by the counts and fills it by the numbers.
        --full.count;
        ++batches[coarse].count;
        v.batch = static_cast<uint32_t>(coarse);
        ++stats.coarse;
        ++stats.capped;
    }
}

// Lays the pass's data out from 0, maps that much of the stream buffer, copies everything in, and
// finally adds the mapping's base to the offsets. The draw functions read those offsets, so they
// are good until the next call.
void GlRenderer::WritePass(bool withOverlay) {
    // Where each part goes: the opaque batches' instances, the see-through meshes', the sprites'
    // quads in drawing order, the effects, decals, shadows and (with the screen) the overlay.
    size_t bytes = 0;
    for (Batch& b : batches) {
        // The batches' ranges lie end to end: counts of 3, 0 and 2 start at instances 0, 3 and 3,
        // and take 5 in all.
        b.offset = bytes;
        bytes += b.count * sizeof(Instance);
    }
    auto block = [&bytes](size_t size) {
        bytes = StreamBuffer::Footprint(bytes);
        const size_t at = bytes;
        bytes += size;
        return at;
    };
    clearOffset = block(clearMeshes.size() * sizeof(Instance));
    spriteOffset = block(spriteVertices.size() * sizeof(float));
    blendedEffectOffset = block(blendedEffectVertices.size() * sizeof(float));
    effectOffset = block(effectVertices.size() * sizeof(float));
    decalOffset = block(decalVertices.size() * sizeof(float));
    shadowOffset = block(shadowInstances.size() * sizeof(ShadowInstance));
    // A texture camera's pass reserves nothing for the overlay; the screen's pass comes last and
    // leaves the offset that DrawOverlay uses.
    overlayOffset = block(withOverlay ? overlayVertices.size() * sizeof(float) : 0);
    size_t base = 0;
    // `base` receives where the mapped piece begins in the whole buffer. Copying through `out`
    // uses offsets without it, drawing needs them with it.
    uint8_t* const out = stream->Map(bytes, base);
    auto put = [out](size_t at, const void* data, size_t size) {
        // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
        if (size) std::memcpy(out + at, data, size);
    };
    auto instance = [&](size_t at, const Visible& v) {
        // The matrices come from the slot's stored pose and the colour from the renderer itself,
        // so renderers may not be destroyed between Gather and this point.
        const SlotBatch& pose = slotBatches[v.slot];
        const Instance i{pose.model, pose.normal, v.renderer->color};
        put(at, &i, sizeof i);
    };
    // Each opaque instance straight to its place: its batch's next slot, near to far. A batch
    // is drawn when its nearest instance comes.
    for (Batch& b : batches) b.count = 0;
    opaqueOrder.clear();
    for (const Visible& v : visible) {
        Batch& b = batches[v.batch];
        // For instances of batches A, B, A the order becomes A, B, and A's two land side by side.
        // The recount ends at the number that sized the range, so no batch runs into the next one.
        if (b.count == 0) opaqueOrder.push_back(v.batch);
        instance(b.offset + b.count++ * sizeof(Instance), v);
    }
    for (size_t k = 0; k < clearMeshes.size(); ++k) instance(clearOffset + k * sizeof(Instance), clearMeshes[k]);
    spriteFirst.resize(spriteVertices.size() / (6 * worldFloats));
    uint32_t quad = 0;
    const size_t quadBytes = 6 * worldFloats * sizeof(float);
    for (const ClearItem& item : clearItems)
        if (item.sprite) {
            // Maps a sprite's gathering number to its place in the written block. If quads 0, 1, 2
            // sort as 2, 0, 1, then spriteFirst is 1, 2, 0, and neighbours in clearItems are
            // neighbours in the buffer, which lets DrawClear draw a run at once.
            spriteFirst[item.index] = quad;
            put(spriteOffset + quad * quadBytes, spriteVertices.data() + item.index * 6 * worldFloats, quadBytes);
            ++quad;
        }
    put(blendedEffectOffset, blendedEffectVertices.data(), blendedEffectVertices.size() * sizeof(float));
    put(effectOffset, effectVertices.data(), effectVertices.size() * sizeof(float));
    put(decalOffset, decalVertices.data(), decalVertices.size() * sizeof(float));
    put(shadowOffset, shadowInstances.data(), shadowInstances.size() * sizeof(ShadowInstance));
    if (withOverlay) put(overlayOffset, overlayVertices.data(), overlayVertices.size() * sizeof(float));
    // The mapping has to end before a draw reads the buffer.
    stream->Unmap();
    glBindBuffer(GL_ARRAY_BUFFER, stream->Id());  // the layouts set while drawing point into it
    // From here the offsets count from the start of the whole buffer, which is what the attribute
    // pointers take.
    for (Batch& b : batches) b.offset += base;
    for (size_t* at : {&clearOffset, &spriteOffset, &blendedEffectOffset, &effectOffset, &decalOffset, &shadowOffset,
                       &overlayOffset})
        *at += base;
}

namespace {

// Whether a sphere shows in the pass: in front of its cull depth and inside its frustum.
template <class Pass>
bool SphereShows(const Pass& pass, const glm::vec3& centre, float radius) {
    const float depth = glm::dot(glm::vec3(pass.depthAxis), centre) + pass.depthAxis.w;
    if (depth - radius > pass.cullDepth) return false;
    // The planes have unit normals pointing into the view, so a value below -radius puts the whole
    // sphere outside. A sphere near a frustum corner may pass though nothing of it shows.
    for (const glm::vec4& plane : pass.planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

}  // namespace

// Turns decals into lit quads and blob shadows into instances, leaving out what the camera's
// layers or view exclude. They keep the order of their lists and are not sorted by depth.
void GlRenderer::GatherGround(RenderWorld& look, const Camera& camera, const PassView& pass) {
    decalVertices.clear();
    decalTextures.clear();
    shadowInstances.clear();
    // Decals are lit as a face looking up is: the road under them is.
    const glm::vec3 groundLight = look.ambient + lightColor * std::max(toLight.y, 0.0f);
    look.decals.ForEach([&](Decal& decal) {
        if (!decal.IsActiveAndEnabled() || !camera.Sees(decal.Object().Layer())) return;
        const Sprite* sprite = decal.GetSprite();
        if (!sprite) return;
        const glm::mat4 model = decal.GetTransform().LocalToWorldMatrix();
        const glm::vec2 half = decal.size * 0.5f;
        // The decal lies in its object's x-z plane, so local y is 0 and the object's transform
        // tilts, turns and scales it.
        auto corner = [&](float x, float z) { return glm::vec3(model * glm::vec4(x, 0, z, 1)); };
        const glm::vec3 p[4] = {corner(-half.x, -half.y), corner(half.x, -half.y), corner(half.x, half.y),
                                corner(-half.x, half.y)};
        const glm::vec3 middle = (p[0] + p[2]) * 0.5f;
        // Half the diagonal reaches from the middle to the corners: a 2 x 2 decal at scale 1 has a
        // diagonal of about 2.83 and so a radius of 1.41.
        if (!SphereShows(pass, middle, glm::distance(p[0], p[2]) * 0.5f)) return;
        // The sprite's top lies towards the decal's +z.
        const glm::vec2 uv[4] = {{sprite->uvMin.x, sprite->uvMax.y},
                                 {sprite->uvMax.x, sprite->uvMax.y},
                                 {sprite->uvMax.x, sprite->uvMin.y},
                                 {sprite->uvMin.x, sprite->uvMin.y}};
        // The light is multiplied into the vertex colour here, as the sprite program is given no
        // light; alpha stays the decal's own.
        const glm::vec4 c(glm::vec3(decal.color) * groundLight, decal.color.a);
        for (int k : {0, 1, 2, 0, 2, 3})
            decalVertices.insert(decalVertices.end(), {p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
        // One entry per quad, in step with the vertices: entry i owns vertices 6 * i to 6 * i + 5.
        // DrawGround counts on it.
        decalTextures.push_back(sprite->texture.get());
    });
    look.shadows.ForEach([&](BlobShadow& shadow) {
        if (!shadow.IsActiveAndEnabled() || !camera.Sees(shadow.Object().Layer())) return;
        glm::vec3 centre;
        glm::vec2 across, along;
        float strength = 0;
        if (!shadow.Footprint(centre, across, along, strength)) return;
        if (!SphereShows(pass, centre, std::max(glm::length(across), glm::length(along)))) return;
        // The middle with the darkness, then the two half-axes: the two vec4 that DrawGround feeds
        // to attributes 1 and 2.
        shadowInstances.push_back({glm::vec4(centre, strength), glm::vec4(across, along)});
    });
}

// Draws the pass's decals and then its shadows, blended over the opaque meshes. With neither it
// returns before touching any state.
void GlRenderer::DrawGround(RenderWorld& look, const PassView& pass) {
    if (decalTextures.empty() && shadowInstances.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Overlapping marks blend together instead of cutting each other out by depth, while the depth
    // test still hides them behind solid things.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Pulled towards the eye by the depth's own slope: flat on the road, the road never wins.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    if (!decalTextures.empty()) {
        glUseProgram(spriteProgram.id);
        glUniformMatrix4fv(spriteProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform4fv(spriteProgram.depthAxis, 1, glm::value_ptr(pass.depthAxis));
        SetFog(spriteProgram.fog, look.fog);
        glBindVertexArray(worldArray);
        stats.stateChanges += 2;
        // A run of decals of one atlas is one draw, in the order they joined.
        size_t i = 0;
        while (i < decalTextures.size()) {
            size_t end = i + 1;
            while (end < decalTextures.size() && decalTextures[end] == decalTextures[i]) ++end;
            // For the textures A, A, B, A there are three draws, starting at vertices 0, 12 and 18
            // with 12, 6 and 6 vertices. The later A does not join the first, as that would change
            // which decal lies on top.
            glBindTexture(GL_TEXTURE_2D, TextureId(*decalTextures[i]));
            ++stats.stateChanges;
            SetWorldVertexLayout(decalOffset);
            Submit({GL_TRIANGLES, static_cast<int>(i * 6), static_cast<int>((end - i) * 6), 1, false, false});
            i = end;
        }
        stats.decals += static_cast<int>(decalTextures.size());
    }
    if (!shadowInstances.empty()) {
        glUseProgram(shadowProgram.id);
        glUniformMatrix4fv(shadowProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform4fv(shadowProgram.depthAxis, 1, glm::value_ptr(pass.depthAxis));
        SetFog(shadowProgram.fog, look.fog);
        const size_t offset = shadowOffset;
        glBindVertexArray(shadowArray);
        glBindBuffer(GL_ARRAY_BUFFER, stream->Id());
        const GLsizei stride = sizeof(ShadowInstance);
        // Just the instance attributes are pointed anew; the corners in attribute 0 stay on their
        // own static buffer, as the vertex array remembers.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(ShadowInstance, axes)));
        Submit({GL_TRIANGLE_STRIP, 0, 4, static_cast<int>(shadowInstances.size()), false, false});
        stats.stateChanges += 2;
        stats.shadows += static_cast<int>(shadowInstances.size());
    }
    // Blending stays on here; DrawSky and DrawClear each set what they need.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // Program and texture were changed without DrawInstances knowing, so its memory of them is
    // wiped and DrawClear's first mesh binds its own again.
    boundProgram = nullptr;
    boundTexture = 0;
}

void GlRenderer::DrawSky(RenderWorld& look, const PassView& pass) {
    // After the opaque meshes: the depth test leaves the sky only where the clear still shows.
    glUseProgram(skyProgram.id);
    const glm::mat4 inverse = glm::inverse(pass.viewProjection);
    glUniformMatrix4fv(skyProgram.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyProgram.eye, 1, glm::value_ptr(pass.eye));
    glUniform4fv(skyProgram.sky, 1, glm::value_ptr(look.sky));
    glUniform3fv(skyProgram.fogColor, 1, glm::value_ptr(glm::vec3(look.fog.color)));
    // DrawGround may have left blending on, and the sky is to replace the clear colour, not mix
    // with it.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyArray);
    Submit({GL_TRIANGLES, 0, 3, 1, false, false});
    stats.stateChanges += 2;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // The texture binding was not touched, so boundTexture still holds.
    boundProgram = nullptr;
}

// Puts a mesh program to use and gives it what stays the same through a pass. The bound program is
// forgotten at the start of DrawOpaque, so each pass sends its own matrix and fog. Ambient and sun
// colour are left to DrawInstances, as they depend on the batch being unlit.
void GlRenderer::UseMeshProgram(const MeshProgram& program, RenderWorld& look, const PassView& pass) {
    glUseProgram(program.id);
    ++stats.stateChanges;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3fv(program.lightDirection, 1, glm::value_ptr(toLight));
    SetFog(program.fog, look.fog);
}

// Draws `count` instances of a batch's mesh whose data start `offset` bytes into the stream
// buffer. Program, light uniforms and texture are changed when they differ from the last call's,
// so callers do well to keep like batches together.
void GlRenderer::DrawInstances(const Batch& batch, size_t offset, size_t count, RenderWorld& look,
                               const PassView& pass, bool flushAfter) {
    const MeshProgram& program = batch.texture ? texturedMesh : plainMesh;
    if (boundProgram != &program) {
        UseMeshProgram(program, look, pass);
        boundProgram = &program;
        // Uniforms belong to a program, so those sent for the previous one say nothing about this
        // one; -1 matches neither lit nor unlit and forces them to be sent.
        boundUnlit = -1;
    }
    if (boundUnlit != (batch.key.unlit ? 1 : 0)) {
        boundUnlit = batch.key.unlit ? 1 : 0;
        // Full ambient and no sun leave an unlit mesh's own colour unshaded. Fog is set apart from
        // this and applies to it as well.
        const glm::vec3 ambient = batch.key.unlit ? glm::vec3(1) : look.ambient;
        const glm::vec3 sun = batch.key.unlit ? glm::vec3(0) : lightColor;
        glUniform3fv(program.ambient, 1, glm::value_ptr(ambient));
        glUniform3fv(program.lightColor, 1, glm::value_ptr(sun));
    }
    if (batch.texture) {
        // Asked on each call, since a changed picture is uploaded here. That upload binds the same
        // id, so comparing it with boundTexture afterwards stays right.
        const unsigned id = TextureId(*batch.texture);
        if (id != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, id);
            boundTexture = id;
            ++stats.stateChanges;
        }
    }
    glBindVertexArray(batch.buffers->vertexArray);
    ++stats.stateChanges;
    const GLsizei stride = sizeof(Instance);
    // The pointers are recorded against the buffer bound to GL_ARRAY_BUFFER, which WritePass left
    // as the stream buffer. Column 2 of the model matrix, for example, starts 32 bytes after the
    // matrix does.
    auto at = [offset](size_t field) { return reinterpret_cast<void*>(offset + field); };
    for (GLuint c = 0; c < 4; ++c)  // a mat4 takes four attribute slots, a column each
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    Submit({GL_TRIANGLES, 0, batch.buffers->indexCount, static_cast<int>(count), true, flushAfter});
    ++stats.meshDraws;
    stats.meshInstances += static_cast<int>(count);
}

// Draws the solid batches in the order WritePass listed them, with depth writes on. The remembered
// program and texture are cleared first, so nothing from an earlier pass or the overlay is taken
// for bound.
void GlRenderer::DrawOpaque(RenderWorld& look, const PassView& pass) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    boundProgram = nullptr;
    boundTexture = 0;
    // Where the flushes go: past two fifths of the opaque triangles, and past four. Splits that
    // measured best on the busiest battle: fewer leave the rasteriser's threads idle longer,
    // more cost each flush's own setting up.
    int64_t total = 0, drawn = 0, nextFlush = INT64_MAX;
    if (flushWithinPass) {
        for (uint32_t at : opaqueOrder) total += static_cast<int64_t>(batches[at].triangles) * batches[at].count;
        nextFlush = total * 2 / 5;
    }
    // Untextured first, then textured: one program change between them. Each near to far.
    for (int textured = 0; textured < 2; ++textured)
        for (uint32_t at : opaqueOrder)
            if (const Batch& b = batches[at]; (b.texture != nullptr) == (textured == 1)) {
                drawn += static_cast<int64_t>(b.triangles) * b.count;
                // With 1000 triangles in batches of 300, 300, 300 and 100, the marks are 400 and
                // 800: a flush follows the second batch, at 600, and the third, at 900. The last
                // batch gets none here, as drawn equals total.
                const bool flush = drawn > nextFlush && drawn < total;
                // Goes from the mark at two fifths to the one at four; doubling again passes the
                // total and ends the flushes.
                if (flush) nextFlush = nextFlush * 2 > total ? INT64_MAX : nextFlush * 2;
                DrawInstances(b, b.offset, b.count, look, pass, flush);
            }
}

// Draws see-through meshes and sprites mixed, far to near, as clearItems was sorted. Meshes go one
// at a time, because batching them would break that order.
void GlRenderer::DrawClear(RenderWorld& look, const PassView& pass) {
    if (clearItems.empty()) return;
    glEnable(GL_BLEND);
    // Colour blends over what is behind; alpha adds up coverage, so a texture camera's
    // see-through clear colour is covered where something is drawn.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Items are still hidden by solid meshes but leave no depth of their own, so a pane does not
    // cut away what is drawn after it.
    glDepthMask(GL_FALSE);
    bool spriteBound = false;
    size_t i = 0;
    while (i < clearItems.size()) {
        const ClearItem& item = clearItems[i];
        if (!item.sprite) {
            // Coming from sprites, culling is turned on again. The mesh program comes back by
            // itself, since binding the sprites cleared boundProgram.
            if (spriteBound) {
                glEnable(GL_CULL_FACE);
                spriteBound = false;
            }
            // item.index is the place in clearMeshes, the order in which WritePass copied the
            // instances; the sort moved the items, not the instances.
            DrawInstances(batches[item.batch], clearOffset + item.index * sizeof(Instance), 1, look, pass);
            ++i;
            continue;
        }
        // A run of sprites of one atlas, in their far-to-near order, is one draw.
        // They were written in this order, so the run's quads lie one after another.
        size_t end = i;
        while (end < clearItems.size() && clearItems[end].sprite && clearItems[end].batch == item.batch) ++end;
        if (!spriteBound) {
            glUseProgram(spriteProgram.id);
            glUniformMatrix4fv(spriteProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
            glUniform4fv(spriteProgram.depthAxis, 1, glm::value_ptr(pass.depthAxis));
            SetFog(spriteProgram.fog, look.fog);
            glDisable(GL_CULL_FACE);  // a sign shows from behind too
            glBindVertexArray(worldArray);
            stats.stateChanges += 2;
            spriteBound = true;
            boundProgram = nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(*clearTextures[item.batch]));
        // The atlas was bound without DrawInstances, so its memory of the texture no longer holds.
        boundTexture = 0;
        ++stats.stateChanges;
        SetWorldVertexLayout(spriteOffset);
        // Six vertices to a quad: a run of three sprites whose first was written as quad 4 draws
        // 18 vertices from vertex 24.
        Submit({GL_TRIANGLES, static_cast<int>(spriteFirst[item.index] * 6), static_cast<int>((end - i) * 6), 1, false,
                false});
        i = end;
    }
    // The run may have ended on a sprite, with culling off.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Builds triangles for particles and trails in world space, in two lists: one that blends over the
// scene and one that adds light to it. Neither is sorted by depth or tested against the frustum.
void GlRenderer::GatherEffects(RenderWorld& look, const Camera& camera, const PassView& pass) {
    effectVertices.clear();
    blendedEffectVertices.clear();
    std::vector<float>* into = &effectVertices;
    auto vertex = [&](glm::vec3 p, glm::vec2 uv, const glm::vec4& c) {
        into->insert(into->end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    };
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec4& color) {
        vertex(a, {0, 0}, color);
        vertex(b, {1, 0}, color);
        vertex(c, {1, 1}, color);
        vertex(a, {0, 0}, color);
        vertex(c, {1, 1}, color);
        vertex(d, {0, 1}, color);
    };
    look.particles.ForEach([&](ParticleSystem& system) {
        if (!system.IsActiveAndEnabled() || !camera.Sees(system.Object().Layer())) return;
        // `vertex` and `quad` append to whatever list `into` points at, so it is set before a
        // system's first particle.
        into = system.alphaBlended ? &blendedEffectVertices : &effectVertices;
        for (const Particle& p : system.Particles()) {
            const float h = p.size * 0.5f;
            // Built from the camera's right and up axes, so each particle faces the view squarely;
            // size is the full side of the square.
            const glm::vec3 rx = pass.right * h, uy = pass.up * h;
            quad(p.position - rx - uy, p.position + rx - uy, p.position + rx + uy, p.position - rx + uy, p.color);
        }
    });
    // The last particle system may have left this on the blended list, and trails go with the
    // glowing effects.
    into = &effectVertices;
    look.trails.ForEach([&](TrailRenderer& trail) {
        if (!trail.IsActiveAndEnabled() || !camera.Sees(trail.Object().Layer())) return;
        const auto& points = trail.Points();
        // A point's age as a share of the trail's time: 0.5 seconds of 2 gives 0.25. The lower
        // bound keeps a trail time of 0 from dividing by zero.
        auto life = [&](const TrailPoint& p) { return std::clamp(p.age / std::max(trail.time, 1e-3f), 0.0f, 1.0f); };
        for (size_t i = 1; i < points.size(); ++i) {
            const glm::vec3 a = points[i - 1].position, b = points[i].position;
            // At right angles to both the segment and the line to the eye, so the ribbon turns its
            // broad side to the camera.
            glm::vec3 across = glm::cross(b - a, pass.eye - a);
            // The cross product vanishes when two points coincide or the segment points straight
            // at the eye; normalising it would give garbage.
            if (glm::dot(across, across) < 1e-12f) continue;
            across = glm::normalize(across);
            // Half the width at this point's age: from 0.4 to 0, at a quarter of its life, the
            // ribbon is 0.3 wide and reaches 0.15 to each side. Alpha falls to 0 over the same
            // life below.
            const float wa = glm::mix(trail.startWidth, trail.endWidth, life(points[i - 1])) * 0.5f;
            const float wb = glm::mix(trail.startWidth, trail.endWidth, life(points[i])) * 0.5f;
            glm::vec4 ca = trail.color, cb = trail.color;
            ca.a *= 1.0f - life(points[i - 1]);
            cb.a *= 1.0f - life(points[i]);
            // Across the ribbon the soft edge comes from uv.x; along it stays full.
            vertex(a - across * wa, {0, 0.5f}, ca);
            vertex(a + across * wa, {1, 0.5f}, ca);
            vertex(b + across * wb, {1, 0.5f}, cb);
            vertex(a - across * wa, {0, 0.5f}, ca);
            vertex(b + across * wb, {1, 0.5f}, cb);
            vertex(b - across * wb, {0, 0.5f}, cb);
        }
    });
}

// Draws the two effect lists, each in one call, with depth tested but not written. Culling is left
// off on return and DrawCamera settles it.
void GlRenderer::DrawEffects(RenderWorld& look, const PassView& pass) {
    if (effectVertices.empty() && blendedEffectVertices.empty()) return;
    glUseProgram(effectProgram.id);
    glUniformMatrix4fv(effectProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform4fv(effectProgram.depthAxis, 1, glm::value_ptr(pass.depthAxis));
    SetFog(effectProgram.fog, look.fog);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(worldArray);
    stats.stateChanges += 2;
    // Blended ones first: a spark's glow then adds over the blood and smoke it flies through.
    auto draw = [&](const std::vector<float>& vertices, size_t offset) {
        if (vertices.empty()) return;
        SetWorldVertexLayout(offset);
        Submit({GL_TRIANGLES, 0, static_cast<int>(vertices.size() / worldFloats), 1, false, false});
    };
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(blendedEffectVertices, blendedEffectOffset);
    // Adding does not depend on order, so this list needs no sorting.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // glowing sparks and tracers add up
    draw(effectVertices, effectOffset);
    glDepthMask(GL_TRUE);
}

// Appends a quad's triangles to overlayVertices, cut to its fill amount. An empty fill appends
// nothing, which GatherOverlay checks for.
void GlRenderer::AddOverlayQuad(const OverlayQuad& q) {
    const float mask = q.mask ? 1.0f : 0.0f, gray = q.gray ? 1.0f : 0.0f;
    auto vertex = [&](glm::vec2 local) {
        const glm::vec2 p = RectPoint(q, local), uv = RectUv(q, local);
        overlayVertices.insert(overlayVertices.end(),
                               {p.x, p.y, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a, mask, gray});
    };
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill == FillMethod::Horizontal) {
        // An amount of 0.3 keeps 0 to 0.3 of the width, or 0.7 to 1 when filled from the end.
        // Corner and texture positions come from the same local values, so the picture is
        // uncovered and not stretched.
        const float from = q.fillFromEnd ? 1 - amount : 0, to = q.fillFromEnd ? 1 : amount;
        if (to <= from) return;
        for (glm::vec2 l : {glm::vec2(from, 0), glm::vec2(to, 0), glm::vec2(to, 1), glm::vec2(from, 0), glm::vec2(to, 1),
                            glm::vec2(from, 1)})
            vertex(l);
        return;
    }
    // A full radial fill falls through to the plain quad at the end, six vertices in place of a
    // fan.
    if (q.fill == FillMethod::Radial && amount < 1) {
        if (amount <= 0) return;
        // A fan from the centre, starting at the top, turning clockwise (or the other way).
        const int segments = std::max(1, static_cast<int>(std::ceil(64 * amount)));
        auto edge = [](float angle) {
            const glm::vec2 d(std::sin(angle), std::cos(angle));
            // Scales the direction until it meets the unit square's border. Straight up gives
            // (0.5, 1); at 45 degrees d is (0.707, 0.707) and k is 0.707, which lands on the
            // corner (1, 1).
            const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            return glm::vec2(0.5f) + d * k;
        };
        // A whole turn in radians times the amount. A quarter makes 64 * 0.25 = 16 segments over
        // 90 degrees, 5.625 degrees each; rounding the number up keeps the steps from being
        // larger.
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

// Turns the overlay's quads into vertices and runs of draws. Merging looks at the previous run
// alone, so the order in which quads cover one another is kept.
void GlRenderer::GatherOverlay(RenderWorld& look) {
    // Quads keep their order; consecutive ones with the same texture and clip share a draw.
    for (const OverlayQuad& q : look.overlay.quads) {
        const int first = static_cast<int>(overlayVertices.size() / overlayFloats);
        AddOverlayQuad(q);
        const int added = static_cast<int>(overlayVertices.size() / overlayFloats) - first;
        if (added == 0) continue;
        // The run holds plain pointers to the quad's texture and clip, so the overlay's quads must
        // stay untouched until DrawOverlay has run. A quad without a texture keeps null and is
        // drawn with the white one.
        const Texture* texture = q.texture ? q.texture.get() : nullptr;
        const glm::vec4* clip = q.clip ? &*q.clip : nullptr;
        if (!overlayRuns.empty()) {
            OverlayRun& last = overlayRuns.back();
            // Equal when both have no clip or both clips have the same values; the pointers
            // themselves differ from quad to quad.
            const bool sameClip = (last.clip == nullptr) == (clip == nullptr) && (!clip || *last.clip == *clip);
            if (last.texture == texture && sameClip) {
                last.count += added;
                continue;
            }
        }
        overlayRuns.push_back({texture, clip, first, added});
    }
}

// Draws the runs GatherOverlay made over the finished picture, from the place WritePass(true) put
// them. No depth test: later quads cover earlier ones.
void GlRenderer::DrawOverlay(RenderWorld&) {
    if (overlayRuns.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram.id);
    glUniform2f(overlayProgram.screen, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayArray);
    const size_t offset = overlayOffset;
    const GLsizei stride = overlayFloats * sizeof(float);
    auto at = [offset](int floats) {
        return reinterpret_cast<void*>(offset + static_cast<size_t>(floats) * sizeof(float));
    };
    // Set anew each frame, as the overlay's place in the stream buffer moves. Mask and gray travel
    // together as one vec2 at float 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(2));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(4));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(8));
    stats.stateChanges += 2;
    for (const OverlayRun& run : overlayRuns) {
        if (run.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Clips are measured from the picture's corner, the scissor from the drawable's: x 10
            // in a picture starting at 100 becomes 110. Negative sizes are raised to 0, because
            // glScissor rejects them.
            glScissor(originX + static_cast<GLint>(run.clip->x), originY + static_cast<GLint>(run.clip->y),
                      static_cast<GLsizei>(std::max(0.0f, run.clip->z)),
                      static_cast<GLsizei>(std::max(0.0f, run.clip->w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(run.texture ? *run.texture : *white));
        Submit({GL_TRIANGLES, run.first, run.count, 1, false, false});
        ++stats.stateChanges;
    }
    // A scissor left on would cut the next frame's clears.
    glDisable(GL_SCISSOR_TEST);
}

// Makes the caller wait until the GPU has done all it was given; on WebGL it does nothing.
void GlRenderer::Finish() {
    if (!webGl) glFinish();
}

// Clears colour and depth of the picture's rectangle. Depth writes must be on when it is called,
// as both callers see to, or the old depth would stay.
void GlRenderer::ClearPicture(const glm::vec4& color) {
    // A clear ignores the viewport: the scissor keeps it off a letterboxed picture's bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(originX, originY, width, height);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Copies the default framebuffer as RGBA bytes with the top row first, resizing `rgba` and setting
// `w` and `h`. Returns false, leaving them alone, while the picture has no size.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (width <= 0 || height <= 0) return false;
    // The whole drawable: a letterboxed picture with its bars.
    w = std::max(width, drawableWidth);
    h = std::max(height, drawableHeight);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL gives the bottom row first, so the rows are swapped over: with h = 3, output row 0 is row
    // 2 of the read data and output row 2 is row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    return true;
}

}  // namespace engine
