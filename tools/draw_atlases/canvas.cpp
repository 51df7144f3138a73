/*
 * Paints antialiased shapes into a grid of colours premultiplied by alpha and turns the result
 * into plain RGBA bytes. Both fills go through Cover, which finds the touched pixels and how much
 * of each is covered, and blend over what is there, so the order of calls decides what lies on
 * top. ToBytes divides the alpha out again and then spreads colour into the clear pixels near the
 * artwork.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace atlas {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The sizes are widened before multiplying so that the product isn't computed in int. Neither may
// be negative.
Canvas::Canvas(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

template <typename Paint>
void Canvas::Cover(const Shape& shape, Paint&& paint) {
    // The extra pixel makes room for the soft edge, which reaches half a pixel outside the shape.
    // A shape's bounds must enclose it, as anything beyond them is cut off.
    const Box b = Overlap(shape.bounds.Expanded(1.0f), Bounds());
    if (b.Empty()) return;
    const int x0 = static_cast<int>(std::floor(b.x0));
    const int y0 = static_cast<int>(std::floor(b.y0));
    const int x1 = std::min(width, static_cast<int>(std::ceil(b.x1)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(b.y1)));
    for (int y = std::max(0, y0); y < y1; ++y) {
        for (int x = std::max(0, x0); x < x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A distance of -0.5 or less covers the pixel fully, +0.5 or more not at all.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage > 0.0f) paint(pixels[static_cast<std::size_t>(y) * width + x], p, coverage);
        }
    }
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
    Fill(shape, [colour](Vec2) { return colour; });
}

void Canvas::Fill(const Shape& shape, const std::function<Rgba(Vec2)>& colourAt) {
    Cover(shape, [&](Premultiplied& dst, Vec2 p, float coverage) {
        const Rgba c = colourAt(p);
        // Source-over blending: opaque red covering half of a clear pixel stores r = 0.5 and a =
        // 0.5, and ToBytes gets back 0.5 / 0.5, full red at half alpha.
        const float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
        dst.r = c.r * a + dst.r * (1.0f - a);
        dst.g = c.g * a + dst.g * (1.0f - a);
        dst.b = c.b * a + dst.b * (1.0f - a);
        dst.a = a + dst.a * (1.0f - a);
    });
}

void Canvas::FillOutlined(const Shape& shape, Rgba colour, float outline, Rgba ink) {
    // The ink fills the whole grown shape, not just a rim, so the soft edge of the colour blends
    // into ink and a translucent colour is darkened by it.
    Fill(Grow(shape, outline), ink);
    Fill(shape, colour);
}

std::vector<std::uint8_t> Canvas::ToBytes() const {
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Premultiplied& p = pixels[i];
        const std::uint8_t alpha = ToByte(p.a);
        // Skips clear pixels, which also avoids dividing by zero below.
        if (alpha == 0) continue;
        bytes[i * 4 + 0] = ToByte(p.r / p.a);
        bytes[i * 4 + 1] = ToByte(p.g / p.a);
        bytes[i * 4 + 2] = ToByte(p.b / p.a);
        bytes[i * 4 + 3] = alpha;
    }
    BleedIntoTransparent(bytes, width, height, 2);
    return bytes;
}

// Gives clear pixels the average colour of their filled neighbours and leaves alpha at 0, so
// texture filtering doesn't pull black into the edges. Each pass reaches one pixel further.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height, int passes) {
    // filled marks pixels whose colour is settled: visible ones and those bled in earlier passes.
    std::vector<char> filled(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < filled.size(); ++i) filled[i] = rgba[i * 4 + 3] != 0;
    for (int pass = 0; pass < passes; ++pass) {
        // New pixels are marked in a copy, so they become sources only in the next pass and the
        // scan order can't affect the result.
        std::vector<char> next = filled;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                if (filled[i]) continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::size_t j = static_cast<std::size_t>(ny) * width + nx;
                        if (!filled[j]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += rgba[j * 4 + c];
                        ++count;
                    }
                }
                if (count == 0) continue;
                // Adding half the count rounds to nearest: 10, 11 and 11 give (32 + 1) / 3 = 11,
                // not 10.
                for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
                next[i] = 1;
            }
        }
        filled = std::move(next);
    }
}

}  // namespace atlas
