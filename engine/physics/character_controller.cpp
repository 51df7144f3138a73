/*
 * Registers the collider types with their fields by name, and moves an upright capsule that slides
 * along solid colliders. Move cuts the offset into short steps; after each one it asks Shape for
 * the capsule at the new position and pushes the transform out along the normal that Overlap
 * returns. The transform holds the running position, and Shape rebuilds its kept capsule when the
 * transform's version has changed. New trigger contacts are looked for once, after the last step.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("isTrigger", &BoxCollider::isTrigger);
    r.Register<SphereCollider>("SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Field("isTrigger", &SphereCollider::isTrigger);
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction)
        .Field("isTrigger", &CapsuleCollider::isTrigger);
    // The inherited isTrigger is not registered here, so it keeps its default of false unless code
    // sets it.
    r.Register<CharacterController>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height);
}

const WorldShape& CharacterController::Shape() const {
    // Upright whatever the object's turn, as a walking body stays.
    const glm::vec4 params(radius, height, 0, 0);
    if (const WorldShape* shape = KeptShape(params)) return *shape;
    const Transform& t = Object().GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.radius = radius * std::max(scale.x, scale.z);
    const float half = std::max(0.0f, height * scale.y * 0.5f - s.radius);
    // The centre offset is scaled but not turned, unlike the other colliders' TransformPoint, so
    // turning the object does not swing the capsule around.
    const glm::vec3 c = t.Position() + center * scale;
    s.center = c;
    s.a = c - glm::vec3(0, half, 0);
    s.b = c + glm::vec3(0, half, 0);
    s.boundsMin = glm::min(s.a, s.b) - glm::vec3(s.radius);
    s.boundsMax = glm::max(s.a, s.b) + glm::vec3(s.radius);
    return KeepShape(s, params);
}

CharacterController::Hits CharacterController::Move(const glm::vec3& offset) {
    Hits hits;
    // An inactive controller stays where it is and keeps its last grounded value.
    if (!IsActiveAndEnabled()) return hits;
    World& world = GetWorld();
    PhysicsSystem& physics = world.GetSystem<PhysicsSystem>();
    Transform& t = GetTransform();

    const float length = glm::length(offset);
    // With radius 0.5 a step is at most 0.25, so an offset of length 1 takes four steps. The floor
    // keeps a zero radius from dividing by zero below.
    const float step = std::max(1e-4f, Shape().radius * stepShare);
    // At least one step runs even for a zero offset, so a capsule that already overlaps a solid is
    // still pushed out.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
    const glm::vec3 part = offset / static_cast<float>(steps);
    // The solids it may meet, once: every slide of every part of the move looks among them.
    physics.Solids(this, solids);
    for (int s = 0; s < steps; ++s) {
        t.SetPosition(t.Position() + part);
        // Push out of every solid the capsule now overlaps: the part of the move into a solid is
        // undone, the part along it stays, so the capsule slides.
        for (int pass = 0; pass < 4; ++pass) {
            const WorldShape shape = Shape();
            bool pushed = false;
            for (Collider* solid : solids) {
                glm::vec3 normal;
                float depth = 0;
                // Overlap also reports shapes that merely touch; skipping those saves the passes
                // for real overlaps.
                if (!Overlap(shape, solid->Shape(), &normal, &depth) || depth <= 1e-6f) continue;
                t.SetPosition(t.Position() + normal * (depth + 1e-4f));
                // The normal points from the solid towards the capsule, so a floor gives a
                // positive y. The limit 0.7 counts surfaces up to about 45 degrees from level as
                // ground.
                if (normal.y > 0.7f) {
                    hits.below = true;
                } else if (normal.y < -0.7f) {
                    hits.above = true;
                } else {
                    hits.sides = true;
                }
                pushed = true;
                // The copied shape is out of date after a push, so the next pass reads it again.
                // That allows four pushes a step at most.
                break;
            }
            if (!pushed) break;
        }
    }
    // Contact with ground in any step counts, but a move that presses into no floor clears the
    // flag.
    grounded = hits.below;
    // Receivers run inside this call. It comes after the loop, so one that moves this controller
    // again refills `solids` only when it is no longer being read.
    physics.CheckContactsOf(world, *this);
    return hits;
}

}  // namespace engine
