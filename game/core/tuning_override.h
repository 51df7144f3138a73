// game/core/tuning_override.h — the tuning overrides of the hidden test screen: one row per
// override, with its saved flag and value keys and the mirrors that hold them. Saving, loading
// and the test screen all walk this one table.
#pragma once

#include <cstddef>
#include <string_view>

#include "game/core/player_system_state.h"

namespace game {

// Stored as "IsPlayerConfig": no override applies unless this switch is on.
inline constexpr const char* TuningMasterSwitchKey = "IsPlayerConfig";

enum class TuningOverride : int {
    HideGameUI,
    HandgunAttack,
    MachineGunAttack,
    MachineGunBulletCount,
    MachineGunBulletInterval,
    CarSpeed,
    ZombieHp,
    ZombieSearchRange,
    ZombieBornRange,
    ZombieStayPercent,
};

struct TuningOverrideRow {
    TuningOverride id;
    // The saved flag; the mirror field has the key's name.
    const char* flagKey;
    bool PlayerSystemState::*flag;
    // The saved value, or nullptr for an override that is a flag alone.
    const char* valueKey;
    int PlayerSystemState::*value;
    // A saved or typed value above this is taken as this: far above any useful setting, and
    // low enough that the battle's sums of it (a magazine and its reserve) cannot overflow.
    int maxValue = 0;
};

// In the order the overrides are loaded (flag, then value).
inline constexpr TuningOverrideRow TuningOverrides[] = {
    {TuningOverride::HideGameUI, "IsHideGameUIConfig", &PlayerSystemState::IsHideGameUIConfig, nullptr, nullptr},
    {TuningOverride::HandgunAttack, "IsHandgunAttackConfig", &PlayerSystemState::IsHandgunAttackConfig,
     "HandgunAttackConfig", &PlayerSystemState::HandgunAttackConfig, 1'000'000},
    {TuningOverride::MachineGunAttack, "IsMachineGunAttackConfig", &PlayerSystemState::IsMachineGunAttackConfig,
     "MachineGunAttackConfig", &PlayerSystemState::MachineGunAttackConfig, 1'000'000},
    {TuningOverride::MachineGunBulletCount, "IsMachineGunBulletCountConfig",
     &PlayerSystemState::IsMachineGunBulletCountConfig, "MachineGunBulletCountConfig",
     &PlayerSystemState::MachineGunBulletCountConfig, 100'000},
    {TuningOverride::MachineGunBulletInterval, "IsMachineGunBulletIntervalConfig",
     &PlayerSystemState::IsMachineGunBulletIntervalConfig, "MachineGunBulletIntervalConfig",
     &PlayerSystemState::MachineGunBulletIntervalConfig, 100'000},
    {TuningOverride::CarSpeed, "IsCarSpeedConfig", &PlayerSystemState::IsCarSpeedConfig, "CarSpeedConfig",
     &PlayerSystemState::CarSpeedConfig, 1'000},
    {TuningOverride::ZombieHp, "IsZombieHpConfig", &PlayerSystemState::IsZombieHpConfig, "ZombieHpConfig",
     &PlayerSystemState::ZombieHpConfig, 1'000'000},
    {TuningOverride::ZombieSearchRange, "IsZombieSearchRangeConfig", &PlayerSystemState::IsZombieSearchRangeConfig,
     "ZombieSearchRangeConfig", &PlayerSystemState::ZombieSearchRangeConfig, 10'000},
    {TuningOverride::ZombieBornRange, "IsZombieBornRangeConfig", &PlayerSystemState::IsZombieBornRangeConfig,
     "ZombieBornRangeConfig", &PlayerSystemState::ZombieBornRangeConfig, 10'000},
    {TuningOverride::ZombieStayPercent, "IsZombieStayPercentConfig", &PlayerSystemState::IsZombieStayPercentConfig,
     "ZombieStayPercentConfig", &PlayerSystemState::ZombieStayPercentConfig, 100},
};

constexpr const TuningOverrideRow& TuningOverrideOf(TuningOverride which) {
    return TuningOverrides[static_cast<std::size_t>(which)];
}

static_assert([] {
    for (std::size_t i = 0; i < std::size(TuningOverrides); ++i)
        if (static_cast<std::size_t>(TuningOverrides[i].id) != i) return false;
    return true;
}(), "TuningOverrides rows must follow the order of TuningOverride");

}  // namespace game
