// game/config/weapon_level_reference.h — a weapon at one upgrade level. Level 0 is the weapon
// before it is owned (a gun picked up on the road, the bonus gun on trial); its Price is the
// purchase price. A Price of -1 marks the highest level.
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct WeaponLevelReference {
    int ID = 0;
    int WeaponID = 0;
    int WeaponLevel = 0;
    double Range = 0.0;  // farthest target distance
    int Angle = 0;
    double Radius = 0.0;
    int Attack = 0;            // damage per hit
    int BulletCount = 0;       // magazine size
    int CarryBulletCount = 0;  // reserve carried into battle
    int HeadShot = 0;          // head-shot chance in thousandths
    int Price = 0;             // coins to go from this level to the next
    int DiamondCost = 0;

    int GetKey() const { return ID; }

    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &WeaponLevelReference::ID);
        visit("WeaponID", &WeaponLevelReference::WeaponID);
        visit("WeaponLevel", &WeaponLevelReference::WeaponLevel);
        visit("Range", &WeaponLevelReference::Range);
        visit("Angle", &WeaponLevelReference::Angle);
        visit("Radius", &WeaponLevelReference::Radius);
        visit("Attack", &WeaponLevelReference::Attack);
        visit("BulletCount", &WeaponLevelReference::BulletCount);
        visit("CarryBulletCount", &WeaponLevelReference::CarryBulletCount);
        visit("HeadShot", &WeaponLevelReference::HeadShot);
        visit("Price", &WeaponLevelReference::Price);
        visit("DiamondCost", &WeaponLevelReference::DiamondCost);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::WeaponLevelReference;
using WeaponLevelReferencePtr = std::shared_ptr<const WeaponLevelReference>;
}  // namespace game
