#include "engine/render/stream_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
// Storage is asked for in steps of this, so a frame a little busier than the last still fits.
constexpr size_t sizeStep = 64 * 1024;
size_t RoundUpToStep(size_t bytes) { return std::max<size_t>(1, (bytes + sizeStep - 1) / sizeStep) * sizeStep; }
}  // namespace

StreamBuffer::StreamBuffer(bool mapRanges, bool halves) : halves(halves && mapRanges), mapRanges(mapRanges) {
    glGenBuffers(1, &buffer);
    Renew(sizeStep);
}

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer); }

void StreamBuffer::Renew(size_t bytes) {
    // Fresh storage of the same name: draws already made keep reading the old one, and no
    // draw reads either half of the new.
    capacity = bytes;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(halves ? 2 * capacity : capacity), nullptr, GL_STREAM_DRAW);
    used = 0;
    halfStart = 0;
}

void StreamBuffer::BeginFrame() {
    assert(!mapped && "a pass left the stream mapped");
    if (frameBytes > 0) lastFrameBytes = frameBytes;
    frameBytes = 0;
    frameMaps = 0;
    renewed = false;
    if (halves) {
        // The other half: the GPU is done with what the frame before the last wrote there.
        halfStart = halfStart == 0 ? capacity : 0;
        used = 0;
        renewed = true;
    }
}

uint8_t* StreamBuffer::Map(size_t bytes, size_t& offset) {
    assert(!mapped && "Unmap the last pass's writes first");
    const size_t needed = Footprint(bytes);
    if (!renewed) {
        // Last frame's bytes and an eighth more: the crowd and the sparks vary a little.
        Renew(RoundUpToStep(std::max(needed, lastFrameBytes + lastFrameBytes / 8)));
        renewed = true;
    } else if (used + needed > capacity) {
        ++grows;
        Renew(RoundUpToStep(std::max(needed + needed / 4, capacity + capacity / 2)));
    }
    offset = halfStart + used;
    mapped = true;
    mappedAt = offset;
    mappedBytes = needed;
    used += needed;
    frameBytes += needed;
    ++frameMaps;
    if (needed == 0) return staging.data();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (mapRanges) {
        // Unsynchronised: no draw has read this range since the storage was renewed.
        void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(needed),
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (target) return static_cast<uint8_t*>(target);
        mapRanges = false;  // a driver that will not map: write through a copy from now on
    }
    if (staging.size() < needed) staging.resize(needed);
    return staging.data();
}

void StreamBuffer::Unmap() {
    assert(mapped);
    mapped = false;
    if (mappedBytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (mapRanges) {
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(mappedAt), static_cast<GLsizeiptr>(mappedBytes),
                        staging.data());
    }
}

}  // namespace engine
