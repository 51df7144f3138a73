// game/config/weapon_reference.h — one weapon: the guns, the rocket launcher, the dagger and
// the car. Per-level values (damage, magazine, reach) live in WeaponLevelReference.
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct WeaponReference {
    int ID = 0;
    std::string Name{};
    std::string Model{};  // Define::Model; also the name of the gun object on the player's rig
    int NeedFragment = 0;
    int Price = 0;
    double MinRange = 0.0;    // nearest target distance in the cone zone
    double BreakRange = 0.0;  // divides the cone zone (nearer) from the lane zone (farther)
    double Range = 0.0;       // reach of the rocket launcher and the dagger
    int Angle = 0;            // full opening of the cone zone, degrees
    double Radius = 0.0;      // half width of the lane zone
    double SightOffsetConstant = 0.0;
    double RecoilConstant = 0.0;
    double RiseConstant = 0.0;
    int Attack = 0;          // damage of a weapon without levels (the dagger, the car)
    int AttackInterval = 0;  // milliseconds between shots
    int WeaponType = 0;      // Define::WeaponType
    // HUD bullet icons; the car's starting count; rockets added by one rocket box.
    int BulletCount = 0;
    int CarryBulletCount = 0;
    int BulletAttackRadius = 0;
    int BulletRowDistance = 0;     // HUD bullet icon spacing, across
    int BulletColumnDistance = 0;  // HUD bullet icon spacing, down
    int PerRowCount = 0;           // HUD bullet icons per row
    int OilMass = 0;               // the car's fuel, seconds of driving
    double MoveSpeed = 0.0;        // the car's forward speed
    std::string IconShadow{};        // sprite of the "Shadow" atlas
    std::string Icon{};              // sprite of the "Gun" atlas
    std::string BulletIcon{};        // HUD bullet sprites of the "Shadow" atlas
    std::string GrayBulletIcon{};
    int HeadShot = 0;

    int GetKey() const { return ID; }

    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &WeaponReference::ID);
        visit("Name", &WeaponReference::Name);
        visit("Model", &WeaponReference::Model);
        visit("NeedFragment", &WeaponReference::NeedFragment);
        visit("Price", &WeaponReference::Price);
        visit("MinRange", &WeaponReference::MinRange);
        visit("BreakRange", &WeaponReference::BreakRange);
        visit("Range", &WeaponReference::Range);
        visit("Angle", &WeaponReference::Angle);
        visit("Radius", &WeaponReference::Radius);
        visit("SightOffsetConstant", &WeaponReference::SightOffsetConstant);
        visit("RecoilConstant", &WeaponReference::RecoilConstant);
        visit("RiseConstant", &WeaponReference::RiseConstant);
        visit("Attack", &WeaponReference::Attack);
        visit("AttackInterval", &WeaponReference::AttackInterval);
        visit("WeaponType", &WeaponReference::WeaponType);
        visit("BulletCount", &WeaponReference::BulletCount);
        visit("CarryBulletCount", &WeaponReference::CarryBulletCount);
        visit("BulletAttackRadius", &WeaponReference::BulletAttackRadius);
        visit("BulletRowDistance", &WeaponReference::BulletRowDistance);
        visit("BulletColumnDistance", &WeaponReference::BulletColumnDistance);
        visit("PerRowCount", &WeaponReference::PerRowCount);
        visit("OilMass", &WeaponReference::OilMass);
        visit("MoveSpeed", &WeaponReference::MoveSpeed);
        visit("IconShadow", &WeaponReference::IconShadow);
        visit("Icon", &WeaponReference::Icon);
        visit("BulletIcon", &WeaponReference::BulletIcon);
        visit("GrayBulletIcon", &WeaponReference::GrayBulletIcon);
        visit("HeadShot", &WeaponReference::HeadShot);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::WeaponReference;
using WeaponReferencePtr = std::shared_ptr<const WeaponReference>;
}  // namespace game
