// Points and boxes in sprite pixels: x to the right, y downwards, pixel centres at +0.5.
#pragma once

#include <algorithm>
#include <cmath>

namespace atlas {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies clockwise of a on screen: right (1, 0) with down (0, 1) gives 1.
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// t is not clamped, so values outside 0..1 run past the ends.
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// A zero vector comes back as zero instead of being divided by its length.
inline Vec2 Normalized(Vec2 a) {
    const float length = Length(a);
    return length > 0.0f ? a / length : Vec2{};
}

// Turns a by angle radians; with y pointing down a positive angle turns clockwise on screen.
inline Vec2 Rotated(Vec2 a, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

// Angle 0 points right and a quarter turn points down, the same sense as Rotated.
inline Vec2 Polar(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

inline constexpr float kPi = 3.14159265358979f;
inline float Degrees(float degrees) { return degrees * kPi / 180.0f; }

// Corners are not sorted on construction. A box whose corners are reversed counts as empty, and
// its width or height is negative.
struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    static Box Sized(float x, float y, float width, float height) { return {x, y, x + width, y + height}; }
    static Box Around(Vec2 centre, float halfWidth, float halfHeight) {
        return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
    }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // A negative amount shrinks the box and can turn it inside out.
    Box Expanded(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Box Moved(Vec2 by) const { return {x0 + by.x, y0 + by.y, x1 + by.x, y1 + by.y}; }
};

// Empty boxes are not skipped: a default box still pulls the hull to the origin. To gather bounds,
// start from a box with huge reversed corners.
inline Box Hull(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that are apart give reversed corners: x ranges 0..10 and 20..30 yield x0 = 20, x1 = 10,
// which Empty() reports.
inline Box Overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace atlas
