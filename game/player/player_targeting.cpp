// The rig's targeting: which zombies are worth shooting, the aim of the gun holder, the damage
// and head shots of each attack, kills, the rocket blast and the two buffs.
#include <cmath>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

namespace game {
namespace {

// Turns the radians from std::acos into degrees, the unit of the weapon's Angle in Qualifies.
constexpr double RadiansToDegrees = 57.29578;
// The lane band is this much wider than the weapon's radius on each side.
constexpr double LaneMargin = 0.3;
constexpr float AimRecoverTime = 0.45f;
constexpr int HeadShotDraws = 1000;

// These two types take their reach from the weapon's own Range and not from a level record, so
// ReachAt gives the same answer for them at every level.
bool IsRangedByWeapon(int weaponType) {
    return weaponType == Define::WeaponType::RPG || weaponType == Define::WeaponType::Dagger;
}

}  // namespace

// Gives 0 when there is no weapon or no level record. Only the far band in Qualifies tests the
// reach, so zombies in the near cone can still qualify at 0.
double Player::ReachAt(int level) const {
    if (!weaponReference) return 0;
    if (IsRangedByWeapon(weaponReference->WeaponType)) return weaponReference->Range;
    WeaponLevelReferencePtr record = LevelRecord(weaponReference->ID, level);
    return record ? record->Range : 0;
}

// Dereferences weaponReference unchecked, so callers must have made sure a weapon is in hand.
// Forward distance along z picks the test: from BreakRange on, a straight band limited by reach;
// nearer than that, a cone in which reach plays no part.
bool Player::Qualifies(const BaseZombie& candidate, double reach) const {
    if (candidate.IsBelowRoad()) return false;
    const WeaponReference& w = *weaponReference;
    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 z = candidate.GetTransform().Position();
    const double dz = static_cast<double>(z.z) - p.z;
    if (dz >= w.BreakRange) {
        // Far off: a straight band along the rig's lane.
        const double half = w.Radius + LaneMargin;
        // With a Radius of 0.5 the half width is 0.8, so a rig at x = 2 accepts zombies from x =
        // 1.2 to 2.8.
        return p.x - half <= z.x && z.x <= p.x + half && dz <= reach;
    }
    // Near: a cone in front, from MinRange on.
    const double d = glm::distance(p, z);
    // A zombie well to the side can have dz under BreakRange and yet be farther away than that in
    // a straight line; it fits neither test. Refusing a distance of 0 keeps the normalize below
    // from dividing by zero.
    if (dz < w.MinRange || d >= w.BreakRange || d <= 0) return false;
    const glm::vec3 forward = glm::normalize(GetTransform().Forward());
    const glm::vec3 towards = glm::normalize(z - p);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
    // a zombie dead ahead would fail the comparison; the clamp prevents that.
    const double angle = std::acos(std::clamp(static_cast<double>(glm::dot(forward, towards)), -1.0, 1.0)) * RadiansToDegrees;
    // Angle is the full width of the cone: 60 allows 30 degrees to either side of forward.
    return angle <= w.Angle / 2.0;
}

int Player::IntervalMilliseconds() const {
    if (!weaponReference) return 0;
    switch (weaponReference->WeaponType) {
        case Define::WeaponType::MachineGun:
        case Define::WeaponType::ShotGun:
        case Define::WeaponType::RPG:
            if (PlayerSystem::OverrideApplies(TuningOverride::MachineGunBulletInterval))
                return PlayerSystem::MachineGunBulletIntervalConfig;
            return weaponReference->AttackInterval;
        case Define::WeaponType::Handgun:
        case Define::WeaponType::Dagger: return weaponReference->AttackInterval;
        default: return 0;
    }
}

// The aim is redone every ten thirds of the weapon's interval.
float Player::GetAimInterval() const { return static_cast<float>(IntervalMilliseconds()) / 300.0f; }

// Takes the first qualifying zombie in list order, not the nearest, and only turns the gun holder;
// the target remembered for attacks is left alone.
void Player::AimZombie(float stepSeconds) {
    aimTime += stepSeconds;
    if (!weaponReference || weaponReference->WeaponType == Define::WeaponType::Car) return;
    if (aimTime < GetAimInterval()) return;
    const double reach = ReachAt(PlayerSystem::GetWeaponLevel(weaponReference->ID));
    BaseZombie* aimed = nullptr;
    for (const auto& candidate : ZombieSystem::Zombies) {
        if (candidate && Qualifies(*candidate, reach)) {
            aimed = candidate.Get();
            break;
        }
    }
    // Leaves before aimTime is reset, so with nobody to aim at the search runs again on the next
    // step instead of waiting out another interval.
    if (!aimed || !point) return;
    // Stops the swing back to centre left from the last aim, which would otherwise pull the holder
    // against the new turn.
    pointRotateRecover.Kill();
    // The turn grows in proportion to the sideways offset: a zombie 2 units to the right with a
    // constant of 3 gives a yaw of 6.
    const float yaw = (aimed->GetTransform().Position().x - GetTransform().Position().x) *
                      static_cast<float>(weaponReference->SightOffsetConstant);
    engine::Transform& holder = *point;
    pointRotate = engine::tween::LocalRotate(holder, {0, yaw, 0}, Define::PointRotateTime).SetOwner(*this);
    // The steps are chained: turn, then scale to 1, then swing back to zero. Each callback checks
    // point again because it runs later, when the holder may be gone.
    pointRotate.OnComplete([this] {
        if (!point) return;
        pointScale = engine::tween::Scale(*point, glm::vec3(1), Define::PointScaleTime).SetOwner(*this);
        pointScale.OnComplete([this] {
            if (point) pointRotateRecover = engine::tween::LocalRotate(*point, {0, 0, 0}, AimRecoverTime).SetOwner(*this);
        });
    });
    aimTime = 0;
}

// A test screen override replaces the level's attack even when the record is missing; without
// either the damage is 0. Dagger and RPG also get 0 here, since their attacks pass their own
// figures.
int Player::Damage(const WeaponLevelReference* level) const {
    if (!weaponReference) return 0;
    int damage = 0;
    switch (weaponReference->WeaponType) {
        case Define::WeaponType::Handgun:
            damage = PlayerSystem::OverrideApplies(TuningOverride::HandgunAttack) ? PlayerSystem::HandgunAttackConfig
                                                                                  : (level ? level->Attack : 0);
            break;
        case Define::WeaponType::MachineGun:
        case Define::WeaponType::ShotGun:
            damage = PlayerSystem::OverrideApplies(TuningOverride::MachineGunAttack)
                         ? PlayerSystem::MachineGunAttackConfig
                         : (level ? level->Attack : 0);
            break;
        default: return 0;
    }
    // Applied after any override and rounded down: 25 with a Value of 1.5 gives 37.5, so 37.
    if (isBonusAttack && bonusAttackReference)
        damage = static_cast<int>(std::floor(static_cast<float>(damage) * static_cast<float>(bonusAttackReference->Value)));
    return damage;
}

void Player::ForgetLostTarget() {
    const BaseZombie* remembered = zombie.Get();
    if (remembered && (remembered->GetCurrentHp() <= 0 || remembered->IsBelowRoad())) zombie.Reset();
}

// Needs a weapon in hand, as Qualifies does. When nobody qualifies, the remembered target stays,
// provided ForgetLostTarget has not just dropped it. Of two at equal distance the earlier in the
// list wins.
void Player::FindNearestTarget(double reach) {
    ForgetLostTarget();
    double nearest = Define::MaxNum;
    const glm::vec3 p = GetTransform().Position();
    for (const auto& candidate : ZombieSystem::Zombies) {
        if (!candidate || !Qualifies(*candidate, reach)) continue;
        const double d = glm::distance(p, candidate->GetTransform().Position());
        if (d < nearest) {
            nearest = d;
            zombie = candidate;
        }
    }
}

void Player::KillRecoilRecovery() {
    handgunRotateRecover.Kill();
    handgunRiseRecover.Kill();
    machineGunRotateRecover.Kill();
}

// The shot is fired and shootTime restarted whether or not there is a target; only the damage
// depends on one.
void Player::AttackZombie() {
    if (!weaponReference || weaponReference->WeaponType == Define::WeaponType::Car) return;
    const ClientWeapon* entry = EntryInHand();
    const int carried = entry ? entry->WeaponLevel : 0;
    const double reach = ReachAt(carried);
    FindNearestTarget(reach);
    KillRecoilRecovery();
    if (BaseZombie* target = zombie.Get()) {
        WeaponLevelReferencePtr level = LevelRecord(weaponReference->ID, carried);
        const int damage = Damage(level.get());
        // With a HeadShot of 50, draws below 50 are head shots; a running buff with a Value of 300
        // raises that limit to 350. The result changes the hit type sent out, not the damage.
        const int r = GetWorld().GetRandom().Range(0, HeadShotDraws);
        const int h = level ? level->HeadShot : 0;
        const bool headShot = isHeadShotProbability && headShotProbabilityReference
                                  ? headShotProbabilityReference->Value + h > r
                                  : r < h;
        ZombieSystem::OnRefreshAttacked(target, damage, false,
                                        headShot ? Define::HeadShotType::HeadShot : Define::HeadShotType::Normal);
        if (target->GetCurrentHp() <= 0) zombie.Reset();  // the kill is counted by its death
    }
    PlayShootAnimator();
    Shoot();
    shootTime = 0;
}

// Hits everyone who qualifies with the same damage and no head shot draw. It does not touch the
// remembered target; a dead one is dropped at the next FindNearestTarget.
void Player::AttackZombies() {
    if (!weaponReference) return;
    const ClientWeapon* entry = EntryInHand();
    const int carried = entry ? entry->WeaponLevel : 0;
    const double reach = ReachAt(carried);
    // Targets are gathered before the first hit, so a kill that alters the zombie list cannot
    // upset the loop, and one that has gone by its turn is skipped.
    std::vector<engine::Ref<BaseZombie>> caught;
    for (const auto& candidate : ZombieSystem::Zombies)
        if (candidate && Qualifies(*candidate, reach)) caught.push_back(candidate);
    if (!caught.empty()) {
        KillRecoilRecovery();
        WeaponLevelReferencePtr level = LevelRecord(weaponReference->ID, carried);
        const int damage = Damage(level.get());
        // Held to the end of this block, so it spans all the hits.
        const auto together = PlayerSystem::SaveTogetherIfOpen();
        for (const auto& hit : caught) {
            BaseZombie* target = hit.Get();
            if (!target) continue;
            ZombieSystem::OnRefreshAttacked(target, damage, false, Define::HeadShotType::Normal);
        }
    }
    PlayShootAnimator();
    Shoot();
    shootTime = 0;
}

// Reach and damage come straight from the weapon record, so neither the level nor the attack buff
// changes them.
void Player::DaggerAttackZombie() {
    if (!weaponReference || weaponReference->WeaponType == Define::WeaponType::Car) return;
    FindNearestTarget(weaponReference->Range);
    if (BaseZombie* target = zombie.Get()) {
        ZombieSystem::OnRefreshAttacked(target, weaponReference->Attack, false, Define::HeadShotType::Dagger);
        if (target->GetCurrentHp() <= 0) zombie.Reset();
    }
    Shoot();
    shootTime = 0;
}

// Picks no target and deals no damage; zombies are hit by the blast handler below, from the
// position it is given.
void Player::RPGAttackZombie() {
    if (!weaponReference || weaponReference->WeaponType == Define::WeaponType::Car) return;
    PlayShootAnimator();
    Shoot();
    shootTime = 0;
}

// Counts distance in all directions from the blast, without the lane, cone or below-road tests of
// Qualifies.
void Player::PlayerSystem_EventRPGAttackZombies(glm::vec3 position) {
    std::vector<engine::Ref<BaseZombie>> caught;
    for (const auto& candidate : ZombieSystem::Zombies)
        if (candidate && glm::distance(candidate->GetTransform().Position(), position) <= Define::RPGBombMaxDisance)
            caught.push_back(candidate);
    if (caught.empty()) return;
    KillRecoilRecovery();
    const auto together = PlayerSystem::SaveTogetherIfOpen();
    for (const auto& hit : caught) {
        BaseZombie* target = hit.Get();
        if (!target) continue;
        // The damage is 0; the Bomb type is what marks this hit for whoever receives it.
        ZombieSystem::OnRefreshAttacked(target, 0, false, Define::HeadShotType::Bomb);
    }
}

// A repeated buff starts its time again from zero and does not add to what was left. An unknown id
// changes nothing.
void Player::PlayerSystem_EventRefreshBuff(int id, bool isShow) {
    BuffReferencePtr buff = GlobalConfig::GetBuffReference(id);
    if (!buff) return;
    if (buff->BuffType == Define::BuffType::HeadshotProbability) {
        isHeadShotProbability = isShow;
        headShotProbabilityTime = 0;
        headShotProbabilityReference = buff;
    } else if (buff->BuffType == Define::BuffType::BounsAttack) {
        bonusAttackTime = 0;
        isBonusAttack = isShow;
        bonusAttackReference = buff;
    }
}

// A buff with a DurationTime of 10 ends on the first step that takes its time past 10. The flag is
// cleared before the event goes out, so the end is announced once.
void Player::RunBuffTimers(float stepSeconds) {
    if (isBonusAttack && bonusAttackReference) {
        bonusAttackTime += stepSeconds;
        if (bonusAttackTime > static_cast<float>(bonusAttackReference->DurationTime)) {
            isBonusAttack = false;
            PlayerSystem::OnRefreshBuff(Define::BuffType::BounsAttack, false);
        }
    }
    if (isHeadShotProbability && headShotProbabilityReference) {
        headShotProbabilityTime += stepSeconds;
        if (headShotProbabilityTime > static_cast<float>(headShotProbabilityReference->DurationTime)) {
            isHeadShotProbability = false;
            PlayerSystem::OnRefreshBuff(Define::BuffType::HeadshotProbability, false);
        }
    }
}

}  // namespace game
