// The stream buffer: what a pass writes is where its offset says, in both ways of writing
// (mapped, and through our own copy as WebGL must), from frame to frame with and without
// halves, and after a pass too big for the storage made it grow.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "engine/render/stream_buffer.h"
#include "tests/render/render_fixture.h"

namespace {

class StreamBufferTest : public render_test::RenderFixture, public ::testing::WithParamInterface<std::pair<bool, bool>> {
protected:
    // Writes `bytes` of `fill` as one pass and returns the offset.
    size_t Pass(engine::StreamBuffer& stream, size_t bytes, uint8_t fill) {
        size_t offset = 0;
        uint8_t* out = stream.Map(bytes, offset);
        std::memset(out, fill, bytes);
        stream.Unmap();
        EXPECT_EQ(offset % 16, 0u) << "every pass starts where any attribute may";
        return offset;
    }
    std::vector<uint8_t> Read(const engine::StreamBuffer& stream, size_t offset, size_t bytes) {
        std::vector<uint8_t> back(bytes);
        glBindBuffer(GL_ARRAY_BUFFER, stream.Id());
        glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), back.data());
        return back;
    }
};

TEST_P(StreamBufferTest, EachPassReadsBackWhereItsOffsetSays) {
    const auto [mapRanges, halves] = GetParam();
    engine::StreamBuffer stream(mapRanges, halves);
    size_t lastFrame = SIZE_MAX;
    for (int frame = 0; frame < 4; ++frame) {
        stream.BeginFrame();
        // A small pass, then one bigger than the storage first given: it grows.
        const size_t small = 1000, big = 300 * 1024;
        const size_t a = Pass(stream, small, static_cast<uint8_t>(frame * 2 + 1));
        const size_t b = Pass(stream, big, static_cast<uint8_t>(frame * 2 + 2));
        EXPECT_EQ(stream.MapsThisFrame(), 2);
        EXPECT_EQ(stream.BytesThisFrame(), engine::StreamBuffer::Footprint(small) + big);
        EXPECT_EQ(Read(stream, b, big), std::vector<uint8_t>(big, static_cast<uint8_t>(frame * 2 + 2)));
        if (frame > 0) {
            // Sized by the first frame, the storage holds a frame whole from then on.
            EXPECT_EQ(Read(stream, a, small), std::vector<uint8_t>(small, static_cast<uint8_t>(frame * 2 + 1)));
            if (halves) {
                EXPECT_NE(a, lastFrame) << "frame about in the other half";
            }
        }
        lastFrame = a;
    }
    EXPECT_LE(stream.Grows(), 1u) << "only the first frame found the storage too small";
}

INSTANTIATE_TEST_SUITE_P(Ways, StreamBufferTest,
                         ::testing::Values(std::pair{true, true}, std::pair{true, false}, std::pair{false, false}),
                         [](const auto& info) {
                             return std::string(info.param.first ? "Mapped" : "Copied") +
                                    (info.param.second ? "InHalves" : "Orphaned");
                         });

}  // namespace
