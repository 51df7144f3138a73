// game/player/bullet_factory.h — hands out the battle's bullet tracers from the pool on its
// own object ("BulletObjectPool"). The battle director adds it to the pool object; the rig's
// shot asks `BulletFactory::Instance` for a tracer.
//
// When it goes with the battle scene it stops every tween of the world where it stands (none
// of them completes, panels' included), then destroys its pool's copies.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/transform.h"
#include "game/player/bullet.h"
#include "game/pool/pool_factory.h"

namespace game {

class BulletFactory final : public PoolFactory<BulletFactory, Bullet> {
public:
    // A tracer from the muzzle at `position` towards `zombie`, starting two units further up
    // the road; nullptr (logged) when there is no pool on this object.
    Bullet* CreateBullet(glm::vec3 position, engine::Transform& zombie);

protected:
    void OnDestroyed() override;
};

}  // namespace game
