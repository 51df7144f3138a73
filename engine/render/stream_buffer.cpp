#include "engine/render/stream_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine {
StreamBuffer::StreamBuffer(size_t initialBytes, bool mapRanges) : mapRanges(mapRanges) {
    glGenBuffers(1, &buffer);
    capacity = Footprint(std::max<size_t>(initialBytes, 16));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer); }

void StreamBuffer::Renew(size_t bytes) {
    // Fresh storage of the same name: draws already made keep reading the old one.
    capacity = bytes;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    used = 0;
}

void StreamBuffer::BeginFrame() {
    if (used > 0) Renew(capacity);
}

void StreamBuffer::Reserve(size_t bytes) {
    const size_t needed = Footprint(bytes);
    if (used + needed <= capacity) return;
    if (needed > capacity) {
        ++grows;
        Renew(Footprint(std::max(needed, capacity * 2)));
    } else {
        Renew(capacity);
    }
}

size_t StreamBuffer::Append(const void* data, size_t bytes) {
    if (bytes == 0) return used;
    // A pass that reserved too little is our mistake; new storage at least keeps this append
    // in bounds.
    assert(used + bytes <= capacity && "Reserve the pass's bytes first");
    if (used + bytes > capacity) Reserve(bytes);
    const size_t at = used;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Unsynchronised: this range was written by no draw since the storage was renewed.
    void* target = mapRanges ? glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                                                static_cast<GLsizeiptr>(bytes),
                                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT)
                             : nullptr;
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    }
    used = at + Footprint(bytes);
    return at;
}

}  // namespace engine
