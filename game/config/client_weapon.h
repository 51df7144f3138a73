// game/config/client_weapon.h — a weapon carried in the current battle, with what is left of
// its ammunition (or, for the car, its fuel). Kept in PlayerSystem::Weapons under its ID.
#pragma once

#include "game/config/weapon_reference.h"

namespace game {

struct ClientWeapon {
    int CurrentBulletCount = 0;    // in the magazine
    int RemainingBulletCount = 0;  // in reserve
    float OilMass = 0.0f;          // seconds of driving left (the car only)
    // Picked up on the road in this battle (its level came with the pickup), rather than
    // brought from the armory (its level is the saved one).
    bool IsPickUp = false;
    int WeaponLevel = 0;  // whose WeaponLevelReference applies
    WeaponReferencePtr Reference;
};

}  // namespace game
