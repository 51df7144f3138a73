// game/player/rpg_projectile.h — a rocket on its way: it flies straight along the way its
// template faces (up the road) for Define::RPGProjectileTime, then explodes where it is —
// the "Bomb" sound, a copy of "Prefabs/Effects/Bomb" and the blast event that hurts the
// zombies around that point — and goes inactive. It explodes once and is never reused.
// The rig makes it from "Prefabs/Models/RPGProjectile", adds this component and calls Init.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace game {

class RPGProjectile final : public engine::Component {
public:
    static constexpr std::string_view ExplosionTemplate = "Prefabs/Effects/Bomb";
    static constexpr std::string_view RocketTemplate = "Prefabs/Models/RPGProjectile";
    // The rocket at the size a launcher fires it.
    static constexpr float LaunchScale = 0.15f;

    // Makes a rocket from its template at `start`, sized LaunchScale, and starts it; nullptr
    // when there is no template.
    static RPGProjectile* Launch(engine::World& world, glm::vec3 start);

    float time = 0;    // seconds since it was made
    float speed = 50;  // units per second ("speed" in templates)

    void Init(glm::vec3 startPosition);
    bool Exploded() const { return exploded; }

protected:
    void OnFrame(float deltaSeconds) override;

private:
    void Explode();
    void MakeExplosion(glm::vec3 position);

    bool exploded = false;
};

}  // namespace game
