// game/core/player_system_events.h — the named events of the game state, in one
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

// Each event with its arguments, who raises it and when, and who hears it. Handlers run inside
// the raise, in the order they subscribed. Panels subscribe once when made and so hear events
// while hidden; scene components subscribe when created and unsubscribe when destroyed.
struct PlayerSystemEvents {
    // (float distance) — the rig and the car, every physics step they move: metres left to the
    // final house. Heard by GamePanel (the distance bar).
    Event<float> EventRefreshDistance;
    // (int attack) — a zombie whose bite lands, with its attack. Heard by Player (loses hit points).
    Event<int> EventRefreshAttacked;
    // (int weaponID, bool isDebarkation, bool isPickUp, int weaponLevel) — PickUpGun on a pickup;
    // Player when the gun in hand runs dry or the dagger is drawn; Car when the player gets out;
    // StorePanel when a gun is chosen or bought. Heard by Player (changes the gun in hand).
    Event<int, bool, bool, int> EventChangeWeapon;
    // (WeaponReferencePtr reference, int count) — Player when the magazine changes. Heard by
    // GamePanel (the magazine count).
    Event<WeaponReferencePtr, int> EventRefreshCurrentBulletCount;
    // (int count) — Player when the carried reserve changes. Heard by GamePanel.
    Event<int> EventRefreshRemainingBulletCount;
    // (bool isShow) — Car: false when the player gets in, true when out. Heard by Player (hides or
    // shows itself, and on showing raises EventRefreshWeapon with its own transform).
    Event<bool> EventRefreshShowPlayer;
    // (engine::Transform* transform) — Player when shown again, Car when boarded: what the zombies
    // chase now. Heard by GameManager (sets PlayerSystem::Target).
    Event<engine::Transform*> EventRefreshWeapon;
    // (int killTotalCount) — Player and Car after each kill, with KillTotalCount. Heard by GamePanel.
    Event<int> EventRefreshKillTotalCount;
    // (BaseZombie* zombie, bool isFly) — a zombie the car touches, with itself and true. Heard by
    // Car (runs it over while IsCanHitZombies).
    Event<BaseZombie*, bool> EventBeHitZombies;
    // (float oil, float totalOil) — Car every frame it is driven. Heard by GamePanel (fuel bar).
    Event<float, float> EventRefreshOil;
    // (bool isShow) — Car: true when boarded, false when left; Player: false on each weapon
    // change. Heard by GamePanel (the fuel bar shown or hidden).
    Event<bool> EventShowOilMass;
    // () — Joystick when the stick is let go. Heard by Player and Car (stop steering).
    Event<> EventPointUp;
    // (bool isActive) — Car: false once the camera is in the car; Player: true once it is back
    // with a gun in hand. Heard by Player (its hands shown or hidden).
    Event<bool> EventHandActive;
    // (bool isShoot) — Shoot (the fire area): true on press, false on release. Heard by Player.
    Event<bool> EventShoot;
    // (float speedNote, bool isJumping, float gravity) — Obstacle when the rig touches it.
    // Heard by Player (jumps over it).
    Event<float, bool, float> EventJump;
    // () — BulletSupply when an ammunition box is picked up. Heard by Player (refills).
    Event<> EventSupplementBullet;
    // () — RPGBulletSupply after adding rockets to RPGBulletCount. Heard by GamePanel (the
    // rocket button).
    Event<> EventSupplementRPGBullet;
    // (bool isReloadComplete) — Gun when its reload animation ends; Player after an ammunition
    // pickup. Heard by Player (may fire again).
    Event<bool> EventReloadComplete;
    // (int id, bool isShow) — Buff on a pickup (its buff, true); Player when a buff runs out
    // (false). Heard by Player and GamePanel (the buff icons).
    Event<int, bool> EventRefreshBuff;
    // (WeaponReferencePtr reference) — Player when the gun in hand changes. Heard by GamePanel
    // (the ammunition icon).
    Event<WeaponReferencePtr> EventShowCurrentGunShadow;
    // (int weaponID, bool isResetRotate) — MainPanel (the gun before the bonus gun's trial, or
    // the bonus gun), StoreItem on a click, StorePanel and UnlockPanel after GET IT. Heard by
    // Player (the gun under the menu) and StorePanel (the gun shown, equipped when owned).
    Event<int, bool> EventRefreshSelectedGun;
    // (int weaponID, bool isFree) — StorePanel after an upgrade paid in coins (false) or a gun
    // taken with its fragments (true), once the purchase is saved. Heard by Player (the level of
    // the gun it carries).
    Event<int, bool> EventRefreshBuyGun;
    // (int mission) — StageItem when a level is chosen on the stage map. Heard by GamePanel and
    // MainPanel (the level shown).
    Event<int> EventRefreshMission;
    // (glm::vec3 position) — RPGProjectile where the rocket lands. Heard by Player (the blast).
    Event<glm::vec3> EventRPGAttackZombies;
    // (int weaponID) — Gun when the dagger's stab ends. Heard by Player (the stab's hit).
    Event<int> EventDaggerShootComplete;
    // () — PlayerSystem::SetCoin after every change of the balance. Heard by MainPanel,
    // DailyMissionPanel, SettlementPanel, StagePanel and StorePanel (each shows Coin).
    Event<> EventRefreshCoin;
    // (Define::GuideType guideType) — Player when the first battle reaches its shoot or move
    // hint. Heard by GamePanel (shows the hint).
    Event<Define::GuideType> EventShowGuide;
    // () — GamePanel when the rocket button is pressed. Heard by Player (fires a rocket).
    Event<> EventShootRPG;
    // () — GuidePanel when its upgrade button is pressed. Heard by StorePanel (upgrades).
    Event<> EventGuideUpgradeGun;
    // () — GuidePanel when it closes. Heard by MainPanel and StorePanel (their own buttons back).
    Event<> EventCompleteGuideUpgradeGun;
    // () — SettlementPanel when the revive button is pressed. Heard by Player (hit points back,
    // zombies near it cleared), Zombie and GameManager (its analytics).
    Event<> EventRevive;
    // (bool won) — the end of a battle, as gameplay sees it: Player when its death sequence has
    // played (false) or a second after it reached the house (true), Car when it reaches the house
    // (true). Heard by GameManager, which opens the result screen; gameplay never opens screens.
    Event<bool> EventBattleOver;
    // (int hp, int fullHp) — Player whenever its hit points change: when its battle starts, on
    // each bite, on a revive. Heard by GamePanel (the health bar, the hurt flash, the heartbeat).
    Event<int, int> EventRefreshHp;
};

}  // namespace game
