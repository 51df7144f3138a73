// engine/render/stream_buffer.h — the one GL vertex buffer a frame's changing data streams
// through: mesh instances, world sprites, particles and trails, and the overlay's quads.
//
// A frame starts it afresh (BeginFrame): the driver keeps the last frame's storage for the
// draws still reading it, so writing never waits on the GPU. A pass reserves the room it will
// use, then appends; appends after a Reserve never move the storage, so every offset a pass
// was given stays good until its next Reserve. Needs a current GL context; leaves the buffer
// bound to GL_ARRAY_BUFFER. Appends are written through a mapped range where the context maps
// buffers for real; WebGL cannot (its "mapping" is a copy made behind the call), so there they
// go in with glBufferSubData.
#pragma once

#include <cstddef>

namespace engine {

class StreamBuffer {
public:
    explicit StreamBuffer(size_t initialBytes = 1 << 20, bool mapRanges = true);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void BeginFrame();
    // Makes room for appends whose Footprints add up to `bytes`.
    void Reserve(size_t bytes);
    // The room an append of `bytes` takes (rounded up to 16).
    static size_t Footprint(size_t bytes) { return (bytes + 15) / 16 * 16; }
    // Copies the bytes in and returns their offset in the buffer.
    size_t Append(const void* data, size_t bytes);

    unsigned Id() const { return buffer; }
    size_t Capacity() const { return capacity; }
    // Times the storage was renewed to grow (tests: a steady frame renews nothing).
    size_t Grows() const { return grows; }

private:
    void Renew(size_t bytes);

    unsigned buffer = 0;
    size_t capacity = 0;
    size_t used = 0;
    size_t grows = 0;
    bool mapRanges = true;
};

}  // namespace engine
