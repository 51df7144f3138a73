// A sprite being drawn: premultiplied RGBA floats, painted shape by shape.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "color.h"
#include "palette.h"
#include "shape.h"

namespace atlas {

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Box Bounds() const { return Box::Sized(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)); }
    Vec2 Centre() const { return Bounds().Centre(); }

    // Paints colour over the shape, anti-aliased along its edge.
    void Fill(const Shape& shape, Rgba colour);
    // The same with a colour that varies over the canvas (gradients, glows).
    void Fill(const Shape& shape, const std::function<Rgba(Vec2)>& colourAt);
    // The shape with an ink outline around it: the game's basic stroke.
    void FillOutlined(const Shape& shape, Rgba colour, float outline, Rgba ink = palette::Ink);

    // 8-bit RGBA with straight alpha; transparent pixels take the colour of their opaque
    // neighbours, so filtering at an edge never darkens a light shape.
    std::vector<std::uint8_t> ToBytes() const;

private:
    struct Premultiplied {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    template <typename Paint>
    void Cover(const Shape& shape, Paint&& paint);

    int width;
    int height;
    std::vector<Premultiplied> pixels;
};

// Bleeds colours into transparent pixels of straight-alpha RGBA data, passes pixels deep.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height, int passes);

}  // namespace atlas
