// game/core/player_system_events.h — the thirty-one named events of the game state, in one
// struct so that dropping every handler (a fresh process, in tests) is one assignment.
// PlayerSystem exposes each under the same name and raises it through its On… operation.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/transform.h"
#include "game/config/weapon_reference.h"
#include "game/core/define.h"
#include "game/core/event.h"

namespace game {

class BaseZombie;

struct PlayerSystemEvents {
    Event<float> EventRefreshDistance;
    Event<int> EventRefreshAttacked;
    Event<int, bool, bool, int> EventChangeWeapon;
    Event<WeaponReferencePtr, int> EventRefreshCurrentBulletCount;
    Event<int> EventRefreshRemainingBulletCount;
    Event<bool> EventRefreshShowPlayer;
    Event<engine::Transform*> EventRefreshWeapon;
    Event<int> EventRefreshKillTotalCount;
    Event<BaseZombie*, bool> EventBeHitZombies;
    Event<float, float> EventRefreshOil;
    Event<bool> EventShowOilMass;
    Event<> EventPointUp;
    Event<bool> EventHandActive;
    Event<bool> EventShoot;
    Event<float, bool, float> EventJump;
    Event<> EventSupplementBullet;
    Event<> EventSupplementRPGBullet;
    Event<bool> EventReloadComplete;
    Event<int, bool> EventRefreshBuff;
    Event<WeaponReferencePtr> EventShowCurrentGunShadow;
    Event<int, bool> EventRefreshSelectedGun;
    Event<int, bool> EventRefreshBuyGun;
    Event<int> EventRefreshMission;
    Event<glm::vec3> EventRPGAttackZombies;
    Event<int> EventDaggerShootComplete;
    Event<> EventRefreshCoin;
    Event<Define::GuideType> EventShowGuide;
    Event<> EventShootRPG;
    Event<> EventGuideUpgradeGun;
    Event<> EventCompleteGuideUpgradeGun;
    Event<> EventRevive;
};

}  // namespace game
