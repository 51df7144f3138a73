/*
 * Ties the road components' C++ types to string names in the global component registry, and
 * template field names to the public members that hold their values. The strings are keys for
 * template data, so renaming a class or member here must leave them unchanged.
 */
#include "game/world/register_world.h"

#include "engine/scene/component_registry.h"
#include "game/world/background.h"
#include "game/world/bleed.h"
#include "game/world/bleed_factory.h"
#include "game/world/buff.h"
#include "game/world/bullet_supply.h"
#include "game/world/car.h"
#include "game/world/obstacle.h"
#include "game/world/pick_up_gun.h"
#include "game/world/rpg_bullet_supply.h"
#include "game/world/zombie.h"
#include "game/world/zombie1_factory.h"
#include "game/world/zombie2_factory.h"
#include "game/world/zombie3_factory.h"

namespace game {

void RegisterWorld() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<Zombie>("Zombie");
    registry.Register<Zombie1Factory>("Zombie1Factory");
    registry.Register<Zombie2Factory>("Zombie2Factory");
    registry.Register<Zombie3Factory>("Zombie3Factory");
    // Only WeaponID is exposed to the template; the car's other public members, such as joystick
    // and smoke, are runtime state.
    registry.Register<Car>("Car").Field("WeaponID", &Car::WeaponID);
    registry.Register<BulletSupply>("BulletSupply");
    registry.Register<RPGBulletSupply>("RPGBulletSupply");
    registry.Register<Buff>("Buff").Field("BuffID", &Buff::BuffID);
    // Bound as raw text: an entry such as "203,2" is split into weapon 203 and level 2 by
    // PickUpGun, not here.
    registry.Register<PickUpGun>("PickUpGun").Field("weapons", &PickUpGun::weapons);
    // Until a template value is applied, the member initialisers hold: speedNote 15 and gravity
    // 50.
    registry.Register<Obstacle>("Obstacle").Field("speedNote", &Obstacle::speedNote).Field("gravity", &Obstacle::gravity);
    registry.Register<Background>("Background");
    registry.Register<Bleed>("Bleed");
    registry.Register<BleedFactory>("BleedFactory");
}

}  // namespace game
