/*
 * Captures a frame by hooking into the renderer's draws and asking GL for its state at each one,
 * then replays that list straight through GL. Capture fills the list through Record, copies the
 * frame's streamed bytes and rebases the attribute offsets onto them; Frame walks the list and
 * lets Apply send what differs. Two mirrors of GL keep the replay short: the state last applied,
 * and the uniform values last set for each program. Programs, vertex arrays, textures and
 * framebuffers are kept by id only, so the renderer's objects must still exist, in the same
 * context, whenever Frame runs. Without a capture Frame draws nothing.
 */
#include "bench/minimal_submitter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

#include "engine/scene/world.h"

namespace bench {
namespace {

int GetInt(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// Counts the floats in a uniform of this type; Record uses it only to choose between the float and
// the integer query. The largest, a 4x4 matrix, exactly fills the 16 floats a Uniform holds.
int Floats(GLenum type) {
    switch (type) {
    case GL_FLOAT: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
    default: return 0;  // ints, bools and samplers
    }
}

}  // namespace

// The buffer id stays 0 until a Capture gets past its checks on the stream, so there may be
// nothing to delete. Otherwise the GL context must still be current here.
MinimalSubmitter::~MinimalSubmitter() {
    if (stream) glDeleteBuffers(1, &stream);
}

// Runs inside the renderer's hook, before the draw is issued, so what GL reports is what this draw
// will use. These queries are slow, but they belong to the capture and not to the replay.
void MinimalSubmitter::Record(const engine::GlRenderer::DrawCall& call, unsigned streamId) {
    Draw d;
    d.call = call;
    State& s = d.state;
    s.program = static_cast<unsigned>(GetInt(GL_CURRENT_PROGRAM));
    s.vertexArray = static_cast<unsigned>(GetInt(GL_VERTEX_ARRAY_BINDING));
    s.texture = static_cast<unsigned>(GetInt(GL_TEXTURE_BINDING_2D));
    s.framebuffer = static_cast<unsigned>(GetInt(GL_FRAMEBUFFER_BINDING));
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox.data());
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    s.scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    s.depthMask = mask == GL_TRUE;
    s.blendFunc = {GetInt(GL_BLEND_SRC_RGB), GetInt(GL_BLEND_DST_RGB), GetInt(GL_BLEND_SRC_ALPHA),
                   GetInt(GL_BLEND_DST_ALPHA)};
    s.depthFunc = GetInt(GL_DEPTH_FUNC);
    s.frontFace = GetInt(GL_FRONT_FACE);
    s.cullFace = GetInt(GL_CULL_FACE_MODE);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offsetUnits);
    // The clear colour is taken once, at the frame's first draw, while the list is still empty.
    if (draws.empty()) glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor.data());
    for (GLuint a = 0; a < 16; ++a) {
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        // Attributes fed from other buffers are left out: their pointers are stored in the vertex
        // array, and binding it brings them back.
        if (!enabled || static_cast<unsigned>(buffer) != streamId) continue;
        Attribute at{a, 0, 0, false, 0, 0};
        GLint v = 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &at.size);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &v);
        at.type = static_cast<unsigned>(v);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &v);
        at.normalized = v != 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &at.stride);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(a, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        // With a buffer bound to the attribute, GL's "pointer" is really a byte offset into that
        // buffer.
        at.offset = reinterpret_cast<size_t>(pointer);
        d.streamed.push_back(at);
    }
    GLint count = 0;
    glGetProgramiv(s.program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(s.program, static_cast<GLuint>(u), sizeof name, nullptr, &size, &type, name);
        Uniform value{glGetUniformLocation(s.program, name), type, {}, 0};
        // Active uniforms without a location, such as members of uniform blocks, cannot be set
        // through glUniform calls.
        if (value.location < 0) continue;
        if (Floats(type) > 0)
            glGetUniformfv(s.program, value.location, value.floats.data());
        else
            glGetUniformiv(s.program, value.location, &value.integer);
        d.uniforms.push_back(value);
    }
    draws.push_back(std::move(d));
}

void MinimalSubmitter::Capture(engine::GlRenderer& gl, engine::World& world) {
    draws.clear();
    gl.beforeDraw = [this, &gl](const engine::GlRenderer::DrawCall& call) { Record(call, gl.StreamBufferId()); };
    gl.OnRender(world);
    // The hook holds this object and would go on recording every later frame the renderer draws.
    gl.beforeDraw = nullptr;
    gl.Finish();
    const auto& frame = gl.LastFrame();
    // One mapping means the frame's bytes lie in a single run, which one start and one length
    // describe. A frame that streamed nothing is refused too.
    if (frame.streamMaps != 1)
        throw std::runtime_error("the captured frame streamed in " + std::to_string(frame.streamMaps) +
                                 " mappings; only a frame of one pass can be replayed");
    const size_t start = gl.StreamFrameStart();
    bytes.resize(static_cast<size_t>(frame.streamed));
    glBindBuffer(GL_ARRAY_BUFFER, gl.StreamBufferId());
    glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes.size()),
                       bytes.data());
    if (!stream) glGenBuffers(1, &stream);
    // The captured layouts point into the renderer's stream buffer; the replay's holds the
    // frame's bytes from its start.
    for (Draw& d : draws)
        for (Attribute& a : d.streamed) {
            // Besides catching foreign data, this keeps the unsigned subtraction below from
            // wrapping. With a start of 4096 and 1000 bytes, offset 4160 becomes 64, while 4000 or
            // 5096 throws.
            if (a.offset < start || a.offset >= start + bytes.size())
                throw std::runtime_error("a captured draw reads the stream outside the frame's bytes");
            a.offset -= start;
        }
    // The renderer has set uniforms of its own since, so values remembered from an earlier capture
    // no longer count.
    setUniforms.clear();
    Apply(draws.empty() ? State{} : draws.front().state, true);
}

// Sends only the fields that differ from the last applied state, then remembers the new one. With
// force it sends them all, for when something else may have changed GL and the remembered state
// cannot be relied on.
void MinimalSubmitter::Apply(const State& want, bool force) {
    State& have = current;
    auto toggle = [force](GLenum cap, bool on, bool was) {
        if (!force && on == was) return;
        on ? glEnable(cap) : glDisable(cap);
    };
    if (force || want.program != have.program) glUseProgram(want.program);
    if (force || want.vertexArray != have.vertexArray) glBindVertexArray(want.vertexArray);
    if (force || want.texture != have.texture) glBindTexture(GL_TEXTURE_2D, want.texture);
    if (force || want.framebuffer != have.framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, want.framebuffer);
    if (force || want.viewport != have.viewport)
        glViewport(want.viewport[0], want.viewport[1], want.viewport[2], want.viewport[3]);
    if (force || want.scissorBox != have.scissorBox)
        glScissor(want.scissorBox[0], want.scissorBox[1], want.scissorBox[2], want.scissorBox[3]);
    toggle(GL_BLEND, want.blend, have.blend);
    toggle(GL_DEPTH_TEST, want.depthTest, have.depthTest);
    toggle(GL_CULL_FACE, want.cull, have.cull);
    toggle(GL_POLYGON_OFFSET_FILL, want.polygonOffset, have.polygonOffset);
    toggle(GL_SCISSOR_TEST, want.scissor, have.scissor);
    if (force || want.depthMask != have.depthMask) glDepthMask(want.depthMask ? GL_TRUE : GL_FALSE);
    if (force || want.blendFunc != have.blendFunc)
        glBlendFuncSeparate(static_cast<GLenum>(want.blendFunc[0]), static_cast<GLenum>(want.blendFunc[1]),
                            static_cast<GLenum>(want.blendFunc[2]), static_cast<GLenum>(want.blendFunc[3]));
    if (force || want.depthFunc != have.depthFunc) glDepthFunc(static_cast<GLenum>(want.depthFunc));
    if (force || want.frontFace != have.frontFace) glFrontFace(static_cast<GLenum>(want.frontFace));
    if (force || want.cullFace != have.cullFace) glCullFace(static_cast<GLenum>(want.cullFace));
    if (force || want.offsetFactor != have.offsetFactor || want.offsetUnits != have.offsetUnits)
        glPolygonOffset(want.offsetFactor, want.offsetUnits);
    have = want;
}

// Needs a finished Capture, and may then be called any number of times. Remembered uniforms carry
// over from one call to the next, so a repeat sets only those that change within the frame; this
// holds as long as nothing else sets uniforms on these programs in between.
void MinimalSubmitter::Frame() {
    if (draws.empty()) return;
    // The frame's streamed bytes in one upload to fresh storage.
    glBindBuffer(GL_ARRAY_BUFFER, stream);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
    // The context is shared with the renderer, which changed its state since: set it all once.
    Apply(draws.front().state, true);
    // glClear obeys the scissor box and the depth mask, so both are opened first or part of the
    // old picture or depth would remain. The clear goes to the first draw's framebuffer, bound
    // just above.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Keeps the mirror true after the direct calls, so the first draw's Apply turns the scissor
    // back on or the depth mask off if it needs to.
    current.scissor = false;
    current.depthMask = true;
    for (const Draw& d : draws) {
        Apply(d.state, false);
        auto known = std::find_if(setUniforms.begin(), setUniforms.end(),
                                  [&](const auto& entry) { return entry.first == d.state.program; });
        if (known == setUniforms.end()) known = setUniforms.insert(setUniforms.end(), {d.state.program, {}});
        std::vector<Uniform>& set = known->second;
        for (const Uniform& u : d.uniforms) {
            auto was = std::find_if(set.begin(), set.end(), [&](const Uniform& s) { return s.location == u.location; });
            // The whole record is compared, and unused floats were zeroed at capture, so equal
            // values match. A program drawn twice with one matrix uploads it once.
            if (was != set.end() && *was == u) continue;
            const float* f = u.floats.data();
            switch (u.type) {
            case GL_FLOAT: glUniform1fv(u.location, 1, f); break;
            case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, f); break;
            case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, f); break;
            case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, f); break;
            case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, f); break;
            case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, f); break;
            default: glUniform1i(u.location, u.integer); break;
            }
            if (was != set.end())
                *was = u;
            else
                set.push_back(u);
        }
        // Each call ties the attribute to the buffer bound to GL_ARRAY_BUFFER, which is still the
        // replay's own: binding a vertex array does not change that binding. Without this the draw
        // would read the renderer's stream.
        for (const Attribute& a : d.streamed)
            glVertexAttribPointer(a.index, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE, a.stride,
                                  reinterpret_cast<void*>(a.offset));
        const auto& c = d.call;
        // The null pointer means the indices start at byte 0 of the element buffer held by the
        // vertex array.
        if (c.indexed)
            glDrawElementsInstanced(c.mode, c.count, GL_UNSIGNED_INT, nullptr, c.instances);
        else if (c.instances != 1)
            glDrawArraysInstanced(c.mode, c.first, c.count, c.instances);
        else
            glDrawArrays(c.mode, c.first, c.count);
        if (c.flushAfter) glFlush();  // as the renderer lets a software rasteriser start early
    }
    // Leaves no vertex array bound, so a later element buffer binding cannot alter the last one
    // drawn.
    glBindVertexArray(0);
    current.vertexArray = 0;
}

}  // namespace bench
