// game/player/shoot_effect.h — the muzzle effects of one gun model, on its
// "Armature/weapon/Components" object: the light flash, the three muzzle flashes (side, top,
// front) shown for a tenth of a second per shot, and the smoke, spark and tracer particles.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace game {

class ShootEffect final : public engine::Component {
public:
    // Plays the muzzle flash and the gun model's shot (not the rig's Player::Shoot, which fires).
    void Shoot();
    // Spelled as the gun models have always called it.
    engine::Transform* GetMuzzlleFlashHoder() const { return muzzleFlashHolder.Get(); }

    // Reached by name after a shot.
    void InitFire();
    void InitParticles();

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void FindParts();
    void ShowFlashes(bool shown);

    engine::Ref<engine::SceneObject> lightFlash;
    engine::Ref<engine::ParticleSystem> smokeParticles;
    engine::Ref<engine::ParticleSystem> bulletTracerParticles;
    engine::Ref<engine::ParticleSystem> sparkParticles;
    engine::Ref<engine::Transform> muzzleFlashHolder;
    engine::Ref<engine::SceneObject> sideMuzzle;
    engine::Ref<engine::SceneObject> topMuzzle;
    engine::Ref<engine::SceneObject> frontMuzzle;
};

}  // namespace game
