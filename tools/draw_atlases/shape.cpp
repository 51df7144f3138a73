/*
 * Builds each shape as a function that returns the distance from a point, paired with a box
 * computed at the same time. Basic outlines measure their distance directly, while the combining
 * functions wrap the shapes they are given and adjust either the result or the point asked about.
 * Inputs are captured by value, so a finished shape doesn't depend on the ones it was made from. A
 * query runs through the whole nest of functions, so deep combinations cost more per pixel. Y
 * grows downwards, which is why TopBand shifts its copy by a positive amount.
 */
#include "shape.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace atlas {
namespace {

// Stands in for infinity: it bounds shapes without an edge and seeds the searches for a minimum,
// so real coordinates must stay well below it.
constexpr float kFar = 1.0e6f;
const Box kEverywhere{-kFar, -kFar, kFar, kFar};

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    // Clamping keeps the nearest point on the segment: from (13, 4) to the segment (0, 0) to (10,
    // 0), t stops at 1 and the distance is 5. A segment of zero length would divide by zero, so it
    // is treated as the point a.
    const float t = lengthSquared > 0.0f ? std::clamp(Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

Box BoundsOf(const std::vector<std::vector<Vec2>>& contours) {
    // Starts inside out, so the first point replaces all four sides.
    Box box{kFar, kFar, -kFar, -kFar};
    for (const auto& contour : contours)
        for (Vec2 p : contour) box = Hull(box, Box{p.x, p.y, p.x, p.y});
    return box;
}

// Distance to the nearest edge, negative where the winding number is not zero.
float ContoursDistance(const std::vector<std::vector<Vec2>>& contours, Vec2 p) {
    float nearest = std::numeric_limits<float>::max();
    int winding = 0;
    for (const auto& contour : contours) {
        const std::size_t n = contour.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = contour[i];
            const Vec2 b = contour[(i + 1) % n];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Counts the edges that a ray from p towards larger x crosses, up and down with
            // opposite signs. Including only one end of each edge's y range makes a corner shared
            // by two edges count once and leaves horizontal edges out. A hole wound against its
            // outer contour brings the sum back to 0, so it reads as outside.
            if (a.y <= p.y) {
                if (b.y > p.y && Cross(b - a, p - a) > 0.0f) ++winding;
            } else if (b.y <= p.y && Cross(b - a, p - a) < 0.0f) {
                --winding;
            }
        }
    }
    return winding != 0 ? -nearest : nearest;
}

// The shoelace sum; Inset needs only its sign, which tells the winding direction.
float SignedArea(const std::vector<Vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
        area += Cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

// Moves every edge inwards by by and intersects neighbouring edges again.
std::vector<Vec2> Inset(const std::vector<Vec2>& points, float by) {
    const std::size_t n = points.size();
    // A positive signed area puts the inside to the left of every edge (in these coordinates).
    const float side = SignedArea(points) > 0.0f ? 1.0f : -1.0f;
    std::vector<Vec2> result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n];
        const Vec2 here = points[i];
        const Vec2 next = points[(i + 1) % n];
        const Vec2 d0 = Normalized(here - prev);
        const Vec2 d1 = Normalized(next - here);
        const Vec2 n0 = Vec2{-d0.y, d0.x} * side;
        const Vec2 n1 = Vec2{-d1.y, d1.x} * side;
        // A point on each shifted edge; the new corner is where the two lines meet. For a square
        // from (0, 0) to (10, 10) inset by 2, the corner (10, 0) has a = (0, 2) and b = (8, 0), so
        // t is 8 and the result is (8, 2).
        const Vec2 a = prev + n0 * by;
        const Vec2 b = here + n1 * by;
        const float denominator = Cross(d0, d1);
        // Edges nearly in line have no stable intersection, and the division would throw the
        // corner far away, so it is simply shifted along the normal.
        if (std::fabs(denominator) < 1e-5f) {
            result.push_back(here + n0 * by);
            continue;
        }
        const float t = Cross(b - a, d1) / denominator;
        result.push_back(a + d0 * t);
    }
    return result;
}

}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return {[=](Vec2 p) { return Length(p - centre) - radius; }, Box::Around(centre, radius, radius)};
}

Shape Ellipse(Vec2 centre, float radiusX, float radiusY) {
    // A close approximation of the true distance (exact on the axes).
    return {[=](Vec2 p) {
                const Vec2 q = p - centre;
                const float k0 = Length(Vec2{q.x / radiusX, q.y / radiusY});
                const float k1 = Length(Vec2{q.x / (radiusX * radiusX), q.y / (radiusY * radiusY)});
                // At the centre both k0 and k1 are 0 and the formula would divide by zero; the
                // nearest edge there is the smaller radius away.
                if (k1 <= 0.0f) return -std::min(radiusX, radiusY);
                return k0 * (k0 - 1.0f) / k1;
            },
            Box::Around(centre, radiusX, radiusY)};
}

Shape RoundRect(Box box, float cornerRadius) {
    const Vec2 centre = box.Centre();
    const Vec2 half{box.Width() * 0.5f, box.Height() * 0.5f};
    // Limits the radius to half the shorter side, so a 40x20 box asked for 30 gets 10 and becomes
    // a pill.
    const float r = std::min({cornerRadius, half.x, half.y});
    return {[=](Vec2 p) {
                const Vec2 q{std::fabs(p.x - centre.x) - (half.x - r), std::fabs(p.y - centre.y) - (half.y - r)};
                const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                // The first term measures past the edges and rounds the corners, the second
                // handles the inside. At the centre of a 40x20 box with r = 4, q is (-16, -6),
                // giving 0 - 6 - 4 = -10, the depth to the nearest edge.
                return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            box};
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    return {[=](Vec2 p) { return SegmentDistance(p, a, b) - radius; },
            Hull(Box::Around(a, radius, radius), Box::Around(b, radius, radius))};
}

Shape Ring(Vec2 centre, float radius, float halfWidth) {
    return {[=](Vec2 p) { return std::fabs(Length(p - centre) - radius) - halfWidth; },
            Box::Around(centre, radius + halfWidth, radius + halfWidth)};
}

Shape Polygon(std::vector<Vec2> points) { return Contours({std::move(points)}); }

Shape Contours(std::vector<std::vector<Vec2>> contours) {
    // Must be computed before the contours are moved away on the next statement.
    const Box bounds = BoundsOf(contours);
    // Copying a shape copies its function, so the points sit behind a shared pointer and are not
    // duplicated with every combination.
    auto shared = std::make_shared<const std::vector<std::vector<Vec2>>>(std::move(contours));
    return {[shared](Vec2 p) { return ContoursDistance(*shared, p); }, bounds};
}

Shape RoundPolygon(const std::vector<Vec2>& points, float radius) {
    // Growing puts the straight edges back where they were and turns the corners into arcs. The
    // radius has to be small enough that the inset outline doesn't fold over itself.
    return Grow(Polygon(Inset(points, radius)), radius);
}

Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation) {
    std::vector<Vec2> outline;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up when rotation is 0 and steps half a point at a time: 5 points give 10
        // corners, 36 degrees apart, alternating between outer and inner radius.
        const float angle = rotation - kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
        outline.push_back(Polar(centre, i % 2 == 0 ? outerRadius : innerRadius, angle));
    }
    return Polygon(std::move(outline));
}

Shape HalfPlane(Vec2 point, Vec2 outward) {
    const Vec2 normal = Normalized(outward);
    // The distance is signed along a unit normal. The box is practically unlimited, so intersect
    // this with a bounded shape to get usable bounds.
    return {[=](Vec2 p) { return Dot(p - point, normal); }, kEverywhere};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[a, b](Vec2 p) { return std::min(a(p), b(p)); }, Hull(a.bounds, b.bounds)};
}

Shape Union(const std::vector<Shape>& shapes) {
    // An empty list gives a shape that is far away everywhere, so it has no inside and adds
    // nothing to a union.
    if (shapes.empty()) return {[](Vec2) { return kFar; }, Box{}};
    Box bounds = shapes.front().bounds;
    for (const Shape& s : shapes) bounds = Hull(bounds, s.bounds);
    return {[shapes](Vec2 p) {
                float d = kFar;
                for (const Shape& s : shapes) d = std::min(d, s(p));
                return d;
            },
            bounds};
}

Shape Intersect(const Shape& a, const Shape& b) {
    return {[a, b](Vec2 p) { return std::max(a(p), b(p)); }, Overlap(a.bounds, b.bounds)};
}

Shape Subtract(const Shape& a, const Shape& b) {
    // Negating b swaps its inside and outside. The order of arguments matters, and since cutting
    // can't enlarge a, its box still holds.
    return {[a, b](Vec2 p) { return std::max(a(p), -b(p)); }, a.bounds};
}

Shape Grow(const Shape& shape, float by) {
    // Lowering every distance moves the edge outwards. When shrinking, the box stays as it was,
    // which is larger than needed but still holds the shape.
    return {[shape, by](Vec2 p) { return shape(p) - by; }, shape.bounds.Expanded(std::max(by, 0.0f))};
}

Shape Stroke(const Shape& shape, float halfWidth) {
    return {[shape, halfWidth](Vec2 p) { return std::fabs(shape(p)) - halfWidth; },
            shape.bounds.Expanded(halfWidth)};
}

Shape Moved(const Shape& shape, Vec2 by) {
    return {[shape, by](Vec2 p) { return shape(p - by); }, shape.bounds.Moved(by)};
}

Shape Placed(const Shape& shape, const Placement& placement) {
    const Box b = shape.bounds;
    Box bounds{kFar, kFar, -kFar, -kFar};
    // After a turn any corner can be the outermost one, so all four are needed for the new box.
    for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
        const Vec2 p = placement.Apply(corner);
        bounds = Hull(bounds, Box{p.x, p.y, p.x, p.y});
    }
    // The point is taken back into the shape's own space, where distances are unscaled. At scale 2
    // a distance of 3 there is 6 pixels here; without the factor, edges would blur or sharpen with
    // the scale. Invert divides by scale, so it must not be 0.
    return {[shape, placement](Vec2 p) { return shape(placement.Invert(p)) * placement.scale; }, bounds};
}

Shape Rotated(const Shape& shape, Vec2 pivot, float angle) {
    // Turning about the pivot: move the pivot to the origin, turn, move back.
    const Shape atOrigin = Moved(shape, -pivot);
    return Placed(atOrigin, Placement{1.0f, angle, pivot});
}

// Removing a copy shifted down leaves what the copy doesn't cover: a rectangle over rows 0 to 40
// with depth 6 keeps rows 0 to 6. The band follows curved tops too.
Shape TopBand(const Shape& shape, float depth) { return Subtract(shape, Moved(shape, {0.0f, depth})); }

Shape BottomBand(const Shape& shape, float depth) { return Subtract(shape, Moved(shape, {0.0f, -depth})); }

}  // namespace atlas
