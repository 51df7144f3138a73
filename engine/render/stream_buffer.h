// engine/render/stream_buffer.h — the one GL vertex buffer a frame's changing data streams
// through: mesh instances, world sprites, particles and trails, decals, blob shadows and the
// overlay's quads.
//
// A pass (a camera's view, the overlay with the screen's) knows all it will stream before it
// draws: it maps the room once, writes everything in place, unmaps, then draws from the
// offsets it wrote at.
//
// Where the GPU is known to have finished the frame before the last one when a frame begins
// (the renderer waits on a fence for that), the storage is two halves used frame about: a
// frame writes its half while the GPU may still read the other, and nothing is orphaned in a
// steady run, so the driver allocates nothing. Elsewhere (WebGL, where a page cannot wait for
// the GPU) the first write of a frame orphans the storage (the driver keeps the old one for
// the draws still reading it) and sizes it to what the frame before streamed, with some
// slack: the driver is asked for the bytes a frame uses, not for a buffer that only grew. A
// pass that does not fit renews the storage either way. Needs a current GL context; leaves
// the buffer bound to GL_ARRAY_BUFFER. WebGL cannot map (its "mapping" is a copy made behind
// the call), so there a pass writes into memory of ours and Unmap hands the bytes over with
// one glBufferSubData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class StreamBuffer {
public:
    // `halves`: the caller waits, before each BeginFrame, for the GPU to finish the frame
    // before the last; it may stop doing so (UseHalves(false)), never start again.
    explicit StreamBuffer(bool mapRanges = true, bool halves = false);
    void UseHalves(bool on) { halves = halves && on; }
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
    // Where this frame's writes begin in the buffer.
    size_t FrameStart() const { return halfStart; }
    // Bytes written since BeginFrame.
    size_t BytesThisFrame() const { return frameBytes; }
    // Storage renewed because a pass did not fit (a steady frame's passes fit in one).
    size_t Grows() const { return grows; }
    // Maps and unmaps since BeginFrame.
    int MapsThisFrame() const { return frameMaps; }

private:
    void Renew(size_t bytes);

    unsigned buffer = 0;
    size_t capacity = 0;  // of a half, with halves
    size_t used = 0;      // from the start of this frame's half
    size_t halfStart = 0;
    bool halves = false;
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
