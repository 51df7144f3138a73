// Shapes as signed distance fields in pixels (negative inside). Filling one takes its
// coverage from the distance at each pixel centre, which anti-aliases every edge, and an
// outline is the same shape grown by the outline's width.
#pragma once

#include <functional>
#include <vector>

#include "geometry.h"

namespace atlas {

struct Shape {
    std::function<float(Vec2)> distance;
    Box bounds;  // holds every point where distance < 0

    float operator()(Vec2 p) const { return distance(p); }
};

Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float radiusX, float radiusY);
Shape RoundRect(Box box, float cornerRadius);
Shape Capsule(Vec2 a, Vec2 b, float radius);
Shape Ring(Vec2 centre, float radius, float halfWidth);
// Any closed polygon (either winding, nonzero fill rule).
Shape Polygon(std::vector<Vec2> points);
// Several closed contours filled together by the nonzero rule: glyphs with their holes.
Shape Contours(std::vector<std::vector<Vec2>> contours);
// A polygon whose convex corners are rounded by radius without growing it.
Shape RoundPolygon(const std::vector<Vec2>& points, float radius);
Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation);
// Everything on the side of the line through point opposite to outward.
Shape HalfPlane(Vec2 point, Vec2 outward);

Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Grow(const Shape& shape, float by);      // a negative amount shrinks
Shape Stroke(const Shape& shape, float halfWidth);  // a band along the edge
Shape Moved(const Shape& shape, Vec2 by);

// Scales by scale about the origin, turns by angle (radians) and then moves by offset.
struct Placement {
    float scale = 1.0f;
    float angle = 0.0f;
    Vec2 offset{};

    Vec2 Apply(Vec2 q) const { return offset + Rotated(q * scale, angle); }
    Vec2 Invert(Vec2 p) const { return Rotated(p - offset, -angle) / scale; }
};
Shape Placed(const Shape& shape, const Placement& placement);
Shape Rotated(const Shape& shape, Vec2 pivot, float angle);

// The band of a shape within depth of its top (or bottom) edge: cheap bevels.
Shape TopBand(const Shape& shape, float depth);
Shape BottomBand(const Shape& shape, float depth);

}  // namespace atlas
