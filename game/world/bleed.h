// game/world/bleed.h — the burst of blood on a zombie that was hit: a dark splash for an
// ordinary hit, a bigger spray for a head shot. It rides along with its zombie for two
// seconds, then goes back to the bleed pool; if the zombie is gone first it stays where it
// was and still runs out its time. BleedFactory takes it from the pool and calls Init.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/pool/i_auto_restore_checker.h"

namespace game {

class Bleed final : public engine::Component, public IAutoRestoreChecker {
public:
    static constexpr float LifeTime = 2.0f;  // seconds on the zombie before it goes back
    static constexpr float HeadShotHeight = 2.25f;
    // Where an ordinary hit bleeds, measured from the zombie's feet.
    static constexpr float MinHeight = 1.2f;
    static constexpr float MaxHeight = 1.8f;
    static constexpr float MaxSideways = 0.5f;

    float time = 0;  // seconds since Init
    engine::Ref<engine::ParticleSystem> headShot;  // child "HeadShot"
    engine::Ref<engine::ParticleSystem> bleed;     // child "Bleed"

    // Starts a burst on `trans`: a head shot (Define::HeadShotType::HeadShot) sprays from the
    // head, any other hit bleeds from a random place on the body.
    void Init(engine::Transform& trans, int headShotType);
    // Hands it back to the pool at the next check.
    void CheckRestore() { restore = true; }
    bool Restore() const override { return restore; }

    const glm::vec3& Deviation() const { return deviation; }
    engine::Transform* Zombie() const { return zombie.Get(); }

protected:
    void OnCreated() override;
    void OnFrame(float deltaSeconds) override;

private:
    // An effect and what lies below it, found once: a burst is shown many times a second.
    struct Effect {
        std::vector<engine::Ref<engine::ParticleSystem>> parts;
        std::vector<engine::Ref<engine::Animator>> drops;
    };
    void FindEffects();
    static void Collect(engine::ParticleSystem* effect, Effect& into);
    static void Show(engine::ParticleSystem* effect, const Effect& below, bool shown);
    Effect headShotEffect, bleedEffect;
    bool effectsFound = false;
    void Follow();

    engine::Ref<engine::Transform> zombie;
    glm::vec3 deviation{0};
    bool restore = false;
};

}  // namespace game
