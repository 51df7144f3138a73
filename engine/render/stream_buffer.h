// engine/render/stream_buffer.h — the one GL vertex buffer a frame's changing data streams
// through: mesh instances, world sprites, particles and trails, decals, blob shadows and the
// overlay's quads.
//
// A pass (a camera's view, the overlay with the screen's) knows all it will stream before it
// draws: it maps the room once, writes everything in place, unmaps, then draws from the
// offsets it wrote at. The first map of a frame orphans the storage (the driver keeps the
// last frame's for the draws still reading it, so writing never waits on the GPU) and sizes
// it to what the frame before streamed, with some slack: the driver is asked for the bytes a
// frame uses, not for a buffer that only ever grew. A later pass of the frame that does not
// fit renews it again. Needs a current GL context; leaves the buffer bound to
// GL_ARRAY_BUFFER. WebGL cannot map (its "mapping" is a copy made behind the call), so there
// a pass writes into memory of ours and Unmap hands the bytes over with one glBufferSubData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class StreamBuffer {
public:
    explicit StreamBuffer(bool mapRanges = true);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void BeginFrame();
    // The room a write of `bytes` takes (rounded up to 16, so every offset suits any attribute).
    static size_t Footprint(size_t bytes) { return (bytes + 15) / 16 * 16; }
    // Opens `bytes` (the sum of a pass's Footprints) for writing; `offset` is where the first
    // byte lies in the buffer. Nothing may draw from the buffer until Unmap.
    uint8_t* Map(size_t bytes, size_t& offset);
    void Unmap();

    unsigned Id() const { return buffer; }
    size_t Capacity() const { return capacity; }
    // Bytes written since BeginFrame.
    size_t BytesThisFrame() const { return frameBytes; }
    // Storage renewed because a pass did not fit (a steady frame's passes fit in one).
    size_t Grows() const { return grows; }
    // Maps and unmaps since BeginFrame.
    int MapsThisFrame() const { return frameMaps; }

private:
    void Renew(size_t bytes);

    unsigned buffer = 0;
    size_t capacity = 0;
    size_t used = 0;
    size_t frameBytes = 0, lastFrameBytes = 0;
    size_t grows = 0;
    int frameMaps = 0;
    bool renewed = false;  // this frame has its fresh storage
    bool mapRanges = true;
    bool mapped = false;
    size_t mappedAt = 0, mappedBytes = 0;
    std::vector<uint8_t> staging;  // where WebGL's writes wait for Unmap
};

}  // namespace engine
