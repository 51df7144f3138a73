// engine/physics/collider.h — box, sphere and capsule colliders. A trigger collider reports
// overlaps (OnTriggerEntered, once when an overlap begins, to components on both objects); a
// solid one also stops character controllers. Inactive objects and disabled colliders take
// part in nothing. Sizes are in the object's local space and scale with it.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

// A collider's shape in world space.
// What an overlap test reads first comes first: the bounds, which turn most pairs away.
struct WorldShape {
    glm::vec3 boundsMin{0}, boundsMax{0};
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Sphere;
    float radius = 0;                // sphere, capsule
    glm::vec3 center{0};
    glm::vec3 a{0}, b{0};            // capsule segment
    glm::quat rotation{1, 0, 0, 0};  // box
    glm::vec3 halfExtents{0};        // box
};

class Collider : public Component {
public:
    glm::vec3 center{0, 0, 0};
    bool isTrigger = false;

    // Its shape now; the reference holds until the shape is asked for again after a change.
    virtual const WorldShape& Shape() const = 0;
    // IsActiveAndEnabled, read in place: the contact system asks it of every collider.
    bool Participates() const { return Enabled() && !IsDestroying() && Object().ActiveInHierarchy(); }
    unsigned SystemParts() const override { return ColliderPart; }

protected:
    // Joins the world's contact system while enabled on an active object.
    void OnEnabled() override;
    void OnDisabled() override;

    // The shape made last, while its object's world pose, its centre and its sizes (`params`)
    // are still those it was made from: most colliders on the road never move, and contacts
    // are looked for several times a step. nullptr when it must be made again.
    const WorldShape* KeptShape(const glm::vec4& params) const;
    const WorldShape& KeepShape(const WorldShape& shape, const glm::vec4& params) const;

private:
    friend class PhysicsSystem;
    // The contact system's marks: the step this collider last took part in, its entry in that
    // step's list, and its place in the sweep's order of spans.
    uint32_t sweepStamp = 0;
    uint32_t sweepEntry = 0;
    uint32_t sweepSpan = UINT32_MAX;

    // What tells whether the kept shape still holds sits with the marks, before the shape.
    mutable glm::vec3 keptCenter{0};
    mutable glm::vec4 keptParams{0};
    mutable uint32_t keptVersion = 0;
    mutable bool keptAny = false;
    mutable WorldShape kept;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1, 1, 1};
    const WorldShape& Shape() const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    const WorldShape& Shape() const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // the axis it stands along: 0 x, 1 y, 2 z
    const WorldShape& Shape() const override;
};

// Overlap of two world shapes; when they overlap and `normal` is given, it receives the
// direction that pushes `a` out of `b` and `depth` how far.
bool Overlap(const WorldShape& a, const WorldShape& b, glm::vec3* normal = nullptr, float* depth = nullptr);

}  // namespace engine
