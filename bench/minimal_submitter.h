// bench/minimal_submitter.h — the least a program can do to draw a frame the renderer drew: a
// capture of the renderer's draws (programs, mesh buffers, textures, state, uniforms and the
// streamed bytes, read back from GL as each draw is made), replayed with one upload of the
// streamed bytes and only the state changes between one draw and the next. What the renderer
// costs beyond this is its own: gathering, culling, batching and writing its instances.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl_renderer.h"

namespace engine {
class World;
}

namespace bench {

class MinimalSubmitter {
public:
    // Draws one frame of `world` through `gl` and keeps what it asked of GL. Throws when the
    // frame cannot be replayed (its stream was written in more than one mapping).
    void Capture(engine::GlRenderer& gl, engine::World& world);
    // Draws the captured frame again, without the renderer (the caller waits for the GPU).
    void Frame();
    size_t Draws() const { return draws.size(); }
    size_t StreamedBytes() const { return bytes.size(); }
    ~MinimalSubmitter();

private:
    struct Attribute {
        unsigned index;
        int size;
        unsigned type;
        bool normalized;
        int stride;
        size_t offset;
    };
    struct Uniform {
        int location;
        unsigned type;
        std::array<float, 16> floats;
        int integer;
        bool operator==(const Uniform&) const = default;
    };
    struct State {
        unsigned program = 0, vertexArray = 0, texture = 0, framebuffer = 0;
        std::array<int, 4> viewport{}, scissorBox{};
        bool blend = false, depthTest = false, cull = false, polygonOffset = false, scissor = false;
        bool depthMask = true;
        std::array<int, 4> blendFunc{};  // source and destination, colour then alpha
        int depthFunc = 0, frontFace = 0, cullFace = 0;
        float offsetFactor = 0, offsetUnits = 0;
        bool operator==(const State&) const = default;
    };
    struct Draw {
        engine::GlRenderer::DrawCall call;
        State state;
        std::vector<Attribute> streamed;  // attributes that read the stream buffer
        std::vector<Uniform> uniforms;
    };
    void Record(const engine::GlRenderer::DrawCall& call, unsigned streamId);
    void Apply(const State& want, bool force);

    std::vector<Draw> draws;
    std::vector<uint8_t> bytes;
    std::array<float, 4> clearColor{};
    unsigned stream = 0;
    State current;
    std::vector<std::pair<unsigned, std::vector<Uniform>>> setUniforms;  // by program
};

}  // namespace bench
