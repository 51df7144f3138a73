// game/player/gun.h — one gun model on the rig's gun holder: turns the rig's requests
// (Define::GunState) into triggers of the model's animator, plays the reload sounds, shows the
// muzzle effects and reports back, after fixed delays, when a reload, a put-away or a shot is
// over. The rig registers each model when it is created and gives it its weapon record.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/config/weapon_reference.h"
#include "game/core/define.h"
#include "game/player/shoot_effect.h"

namespace game {

class Gun final : public engine::Component {
public:
    WeaponReferencePtr weaponReference;  // matched to the model by its name when registered
    bool isDown = false;                 // put away: its put-away animation has run

    void SetAnimator(Define::GunState gunState);
    // Where tracers leave from; nullptr for a model without muzzle effects.
    engine::Transform* GetMuzzleFlashHolder();

    // Reached by name after the delays SetAnimator schedules.
    void OnReloadComplete();
    void OnDownComplete();
    void OnShootComplete();
    void SetRPGProjectile();
    void OnShotgunInsert();
    void OnShotgunClose();

    // For the HUD and tests: which dagger stab comes next.
    Define::ShootType NextStab() const { return shootType; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame(float deltaSeconds) override;

private:
    // A model is registered while hidden, and an object's components are created only when it is
    // first shown; requests may come before that, so the parts are found when first needed.
    void FindParts();
    void ResetGunTrigger();
    void SetTrigger(const char* trigger);
    bool IsDagger() const;

    engine::Ref<engine::Animator> animator;
    engine::Ref<ShootEffect> shootEffect;
    engine::Ref<engine::SceneObject> rpgProjectile;
    float time = 0;
    Define::ShootType shootType = Define::ShootType::Shoot1;
    bool partsFound = false;
};

}  // namespace game
