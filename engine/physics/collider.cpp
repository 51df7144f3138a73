/*
 * Builds the colliders' world-space shapes and tests pairs of them for overlap. Each Shape method
 * first asks KeptShape for the last result; on a miss it rebuilds from the transform, fills the
 * bounds and stores the shape with KeepShape. Overlap compares bounds first, then treats spheres
 * and capsules as a segment grown by a radius, so three tests cover all pairings. The tests count
 * touching as overlap, and write `depth` whenever `normal` is given, so callers must pass both or
 * neither.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Reads the kind and the fields that belong to it, so it must run after they are set. Overlap
// relies on these bounds enclosing the whole shape.
void Bounds(WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Sphere:
            s.boundsMin = s.center - glm::vec3(s.radius);
            s.boundsMax = s.center + glm::vec3(s.radius);
            break;
        case WorldShape::Kind::Capsule:
            s.boundsMin = glm::min(s.a, s.b) - glm::vec3(s.radius);
            s.boundsMax = glm::max(s.a, s.b) + glm::vec3(s.radius);
            break;
        case WorldShape::Kind::Box: {
            const glm::mat3 m = glm::mat3_cast(s.rotation);
            glm::vec3 extent(0);
            // Each column of m is a box axis in world space; summing the absolute reaches gives
            // the extent along x, y and z. Half extents of 1 turned 45 degrees about y reach 0.707
            // + 0.707 = 1.414 along x.
            for (int i = 0; i < 3; ++i) extent += glm::abs(m[i] * s.halfExtents[i]);
            s.boundsMin = s.center - extent;
            s.boundsMax = s.center + extent;
            break;
        }
    }
}

// Closest points between segments p1q1 and p2q2 (Ericson, Real-Time Collision Detection 5.1.9).
void ClosestBetweenSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                            glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s, t;
    // Segments of almost no length are handled apart, since a or e would otherwise be a divisor
    // near zero. Spheres arrive here as such points.
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have no single nearest pair, so s starts at 0 and t follows from
            // it.
            s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // This t is not yet clamped. If it falls outside 0 to 1 it is fixed at that end and s
            // is worked out again for it. From (0,0,0)-(2,0,0) to (3,1,0)-(3,3,0), s clamps from
            // 1.5 to 1, t comes out as -0.5 and becomes 0, and s stays 1: the points are (2,0,0)
            // and (3,1,0).
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// `unturn` is the inverse of the box's rotation, worked out once by callers that ask often.
glm::vec3 ClosestOnBox(const WorldShape& box, const glm::quat& unturn, const glm::vec3& p) {
    const glm::vec3 local = unturn * (p - box.center);
    // A point inside the box is left as it is, so its distance comes out as about zero;
    // RoundVersusBox depends on that to notice a core inside.
    const glm::vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
    return box.center + box.rotation * clamped;
}
glm::vec3 ClosestOnBox(const WorldShape& box, const glm::vec3& p) { return ClosestOnBox(box, glm::inverse(box.rotation), p); }

// The point of segment ab nearest the box (distance to a box is convex along a segment).
glm::vec3 SegmentPointNearestBox(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 along = b - a;
    const auto search = [&](auto distance2) {
        float lo = 0, hi = 1;
        // Each round keeps two thirds of the range, so forty leave about 1e-7 of the segment. For
        // a sphere both ends are equal and any parameter gives the same point.
        for (int i = 0; i < 40; ++i) {
            const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (distance2(m1) < distance2(m2)) {
                hi = m2;
            } else {
                lo = m1;
            }
        }
        return a + (b - a) * ((lo + hi) / 2);
    };
    // Most boxes on the road stand square to it. Turning by no turn leaves every coordinate as
    // it was (at most a zero changes sign, which the squared distance cannot tell), so the
    // search skips the quaternion turns, eighty of them, and settles on the very same point.
    if (box.rotation == glm::quat(1, 0, 0, 0)) {
        return search([&](float t) {
            const glm::vec3 p = a + along * t;
            const glm::vec3 q = glm::clamp(p - box.center, -box.halfExtents, box.halfExtents) + box.center;
            return glm::dot(p - q, p - q);
        });
    }
    const glm::quat unturn = glm::inverse(box.rotation);
    return search([&](float t) {
        const glm::vec3 p = a + along * t;
        const glm::vec3 q = ClosestOnBox(box, unturn, p);
        return glm::dot(p - q, p - q);
    });
}

// Overlap of a round shape (a point or segment grown by r) with a box.
bool RoundVersusBox(const glm::vec3& a, const glm::vec3& b, float r, const WorldShape& box, glm::vec3* normal,
                    float* depth) {
    const glm::vec3 p = SegmentPointNearestBox(box, a, b);
    const glm::vec3 q = ClosestOnBox(box, p);
    const glm::vec3 d = p - q;
    const float dist = glm::length(d);
    // The round shape reaches r from its core, so only the core's nearest point matters here.
    if (dist > r) return false;
    if (normal) {
        if (dist > 1e-6f) {
            *normal = d / dist;
            *depth = r - dist;
        } else {
            // The core is inside the box: out through the nearest face.
            const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
            // With half extents (1, 2, 3) and a local point (0.8, 0, 0) the gaps are 0.2, 2 and 3,
            // so the way out is along +x. With r = 0.5 the depth is 0.7: the core must reach the
            // face and then clear it by the radius.
            int axis = 0;
            float best = 1e30f;
            for (int i = 0; i < 3; ++i) {
                const float gap = box.halfExtents[i] - std::abs(local[i]);
                if (gap < best) {
                    best = gap;
                    axis = i;
                }
            }
            glm::vec3 n(0);
            n[axis] = local[axis] >= 0 ? 1.0f : -1.0f;
            *normal = box.rotation * n;
            *depth = best + r;
        }
    }
    return true;
}

bool RoundVersusRound(const glm::vec3& a1, const glm::vec3& b1, float r1, const glm::vec3& a2, const glm::vec3& b2,
                      float r2, glm::vec3* normal, float* depth) {
    glm::vec3 c1, c2;
    ClosestBetweenSegments(a1, b1, a2, b2, c1, c2);
    // Pointing from the second shape to the first makes this the direction that pushes the first
    // one out. When the cores meet it has no length, and straight up is used instead.
    const glm::vec3 d = c1 - c2;
    const float dist = glm::length(d);
    if (dist > r1 + r2) return false;
    if (normal) {
        *normal = dist > 1e-6f ? d / dist : glm::vec3(0, 1, 0);
        *depth = r1 + r2 - dist;
    }
    return true;
}

// Separating axis test: two boxes are apart exactly when their projections leave a gap on a face
// normal of either box or on a cross product of their edges, at most 3 + 3 + 9 axes.
bool BoxVersusBox(const WorldShape& a, const WorldShape& b, glm::vec3* normal, float* depth) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    glm::vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = ra[i];
    for (int i = 0; i < 3; ++i) axes[count++] = rb[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 c = glm::cross(ra[i], rb[j]);
            // Parallel edges give a cross product near zero that cannot be normalised, and the
            // face normals already cover that case. The axes need unit length so that overlaps
            // compare as distances.
            if (glm::dot(c, c) > 1e-8f) axes[count++] = glm::normalize(c);
        }
    const glm::vec3 between = b.center - a.center;
    float bestDepth = 1e30f;
    glm::vec3 bestAxis(0, 1, 0);
    for (int k = 0; k < count; ++k) {
        const glm::vec3& axis = axes[k];
        float pa = 0, pb = 0;
        for (int i = 0; i < 3; ++i) {
            pa += std::abs(glm::dot(ra[i] * a.halfExtents[i], axis));
            pb += std::abs(glm::dot(rb[i] * b.halfExtents[i], axis));
        }
        const float distance = std::abs(glm::dot(between, axis));
        const float overlap = pa + pb - distance;
        // One axis with a gap settles it, so the remaining axes are skipped.
        if (overlap < 0) return false;
        if (overlap < bestDepth) {
            bestDepth = overlap;
            // The axis is turned to point from b towards a. For unturned boxes with half extents 1
            // and b 1.5 further along x, the smallest overlap is 2 - 1.5 = 0.5 and the normal is
            // -x.
            bestAxis = glm::dot(between, axis) > 0 ? -axis : axis;
        }
    }
    if (normal) {
        *normal = bestAxis;
        *depth = bestDepth;
    }
    return true;
}

}  // namespace

bool Overlap(const WorldShape& a, const WorldShape& b, glm::vec3* normal, float* depth) {
    for (int i = 0; i < 3; ++i)
        if (a.boundsMax[i] < b.boundsMin[i] || b.boundsMax[i] < a.boundsMin[i]) return false;
    using K = WorldShape::Kind;
    // A sphere becomes a segment with equal ends, because its own a and b are not filled in.
    auto segment = [](const WorldShape& s, glm::vec3& p, glm::vec3& q) {
        if (s.kind == K::Sphere) {
            p = q = s.center;
        } else {
            p = s.a;
            q = s.b;
        }
    };
    if (a.kind == K::Box && b.kind == K::Box) return BoxVersusBox(a, b, normal, depth);
    if (a.kind == K::Box) {
        glm::vec3 p, q;
        segment(b, p, q);
        const bool hit = RoundVersusBox(p, q, b.radius, a, normal, depth);
        // RoundVersusBox was given b as the round shape, so its normal pushes b out of a; the
        // caller expects the opposite.
        if (hit && normal) *normal = -*normal;  // push the box out of the round shape
        return hit;
    }
    glm::vec3 p1, q1;
    segment(a, p1, q1);
    if (b.kind == K::Box) return RoundVersusBox(p1, q1, a.radius, b, normal, depth);
    glm::vec3 p2, q2;
    segment(b, p2, q2);
    return RoundVersusRound(p1, q1, a.radius, p2, q2, b.radius, normal, depth);
}

// The comparison is exact, and `params` must hold every size the shape depends on besides the
// centre; one left out would let an outdated shape be returned after it changed.
const WorldShape* Collider::KeptShape(const glm::vec4& params) const {
    const uint32_t version = Object().GetTransform().WorldVersion();
    if (keptAny && version == keptVersion && center == keptCenter && params == keptParams) return &kept;
    return nullptr;
}

// Returns this collider's own storage, which the next rebuild overwrites. Callers that need the
// old shape after a change must copy it.
const WorldShape& Collider::KeepShape(const WorldShape& shape, const glm::vec4& params) const {
    kept = shape;
    keptCenter = center;
    keptParams = params;
    keptVersion = Object().GetTransform().WorldVersion();
    keptAny = true;
    return kept;
}

const WorldShape& BoxCollider::Shape() const {
    const glm::vec4 params(size, 0);
    if (const WorldShape* shape = KeptShape(params)) return *shape;
    const Transform& t = Object().GetTransform();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = t.TransformPoint(center);
    s.rotation = t.Rotation();
    // Half extents must not be negative, since they serve as the upper limit of a clamp whose
    // lower limit is their negation. A size of 2 with scale -3 gives 3.
    s.halfExtents = glm::abs(size * t.LossyScale()) * 0.5f;
    Bounds(s);
    return KeepShape(s, params);
}

const WorldShape& SphereCollider::Shape() const {
    const glm::vec4 params(radius, 0, 0, 0);
    if (const WorldShape* shape = KeptShape(params)) return *shape;
    const Transform& t = Object().GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = t.TransformPoint(center);
    // A sphere stays round under uneven scale by taking the largest one: radius 0.5 with scale (1,
    // 2, 1) becomes 1.
    s.radius = radius * std::max({scale.x, scale.y, scale.z});
    Bounds(s);
    return KeepShape(s, params);
}

const WorldShape& CapsuleCollider::Shape() const {
    const glm::vec4 params(radius, height, static_cast<float>(direction), 0);
    if (const WorldShape* shape = KeptShape(params)) return *shape;
    const Transform& t = Object().GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    // The direction is used as a vector index, so values outside 0 to 2 are brought to the nearest
    // valid axis.
    const int axis = std::clamp(direction, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.radius = radius * across;
    // The height includes both round caps. Along x with scale (2, 1, 3), radius 0.5 and height 4,
    // the radius becomes 1.5 and half is 4 - 1.5 = 2.5. A height below twice the radius gives 0,
    // which leaves a sphere.
    const float half = std::max(0.0f, height * scale[axis] * 0.5f - s.radius);
    glm::vec3 dir(0);
    dir[axis] = 1;
    const glm::vec3 c = t.TransformPoint(center);
    // Only the rotation is applied, because half already contains the scale.
    const glm::vec3 worldDir = t.Rotation() * dir;
    s.center = c;
    s.a = c - worldDir * half;
    s.b = c + worldDir * half;
    Bounds(s);
    return KeepShape(s, params);
}

}  // namespace engine
