// engine/physics/character_controller.h — a capsule that moves by a given offset and slides
// along solid colliders instead of passing through them. Its moves begin trigger contacts at
// once. Template fields: "center", "radius", "height".
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class CharacterController final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    // Largest step of one move pass, as a share of the radius, so fast moves cannot tunnel.
    static constexpr float stepShare = 0.5f;

    const WorldShape& Shape() const override;

    struct Hits {
        bool below = false, sides = false, above = false;
        bool Any() const { return below || sides || above; }
    };
    // Moves by `offset` (world space), stopped and deflected by solid colliders.
    Hits Move(const glm::vec3& offset);
    bool IsGrounded() const { return grounded; }

private:
    bool grounded = false;
    std::vector<Collider*> solids;  // kept between moves: a move allocates nothing
};

void RegisterPhysicsComponents();

}  // namespace engine
