/*
 * Ties four component types to the names templates use for them and opens `speed` to templates on
 * three; BulletFactory has no field to set. Renaming a string here breaks the templates that spell
 * it.
 */
#include "game/player/register_projectiles.h"

#include "engine/scene/component_registry.h"
#include "game/player/bullet.h"
#include "game/player/bullet_factory.h"
#include "game/player/rotating_model.h"
#include "game/player/rpg_projectile.h"

namespace game {

void RegisterProjectiles() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<Bullet>("Bullet").Field("speed", &Bullet::speed);
    registry.Register<RPGProjectile>("RPGProjectile").Field("speed", &RPGProjectile::speed);
    registry.Register<RotatingModel>("RotatingModel").Field("speed", &RotatingModel::speed);
    registry.Register<BulletFactory>("BulletFactory");
}

}  // namespace game
