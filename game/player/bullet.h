// game/player/bullet.h — the tracer of one shot: a bright streak that flies from the muzzle
// towards the zombie shot at and goes back to the bullet pool once it is past the zombie or
// a fifth of a second old, whichever comes first. BulletFactory takes it from the pool and
// calls Init; nothing else moves it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/pool/i_auto_restore_checker.h"

namespace game {

class Bullet final : public engine::Component, public IAutoRestoreChecker {
public:
    // The longest a tracer flies, in seconds: it only has to read as a line from gun to zombie.
    static constexpr float MaxFlightTime = 0.2f;
    // Aims at the zombie's head rather than its feet.
    static constexpr float TargetHeight = 2.5f;

    float time = 0;      // seconds since Init
    float speed = 300;   // units per second ("speed" in templates)

    // Starts a flight from where it stands towards the zombie's head.
    void Init(engine::Transform& zombie);
    // Hands it back to the pool at the next check, wherever it is.
    void CheckRestore() { restore = true; }
    bool Restore() const override { return restore; }

    const glm::vec3& TargetZombie() const { return targetZombie; }
    engine::TrailRenderer* Trail() const { return trail.Get(); }

protected:
    void OnCreated() override;
    void OnFrame(float deltaSeconds) override;

private:
    void FindTrail();

    glm::vec3 targetZombie{0};
    engine::Ref<engine::TrailRenderer> trail;
    float z = 0;  // its z after the last move
    bool restore = false;
};

}  // namespace game
