// game/player/bullet_factory.h — hands out the battle's bullet tracers from the pool on its
// own object ("BulletObjectPool"). The battle director adds it to the pool object; the rig's
// shot asks `BulletFactory::Instance` for a tracer.
//
// When it goes with the battle scene it stops every tween of the world where it stands (none
// of them completes, panels' included), then destroys its pool's copies.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "game/player/bullet.h"
#include "game/pool/scene_auto_restore_object_pool.h"

namespace game {

class BulletFactory final : public engine::Component {
public:
    // The factory of the present battle; empty before one is made and once it is gone.
    static inline engine::Ref<BulletFactory> Instance;

    // A tracer from the muzzle at `position` towards `zombie`, starting two units further up
    // the road; nullptr (logged) when there is no pool on this object.
    Bullet* CreateBullet(glm::vec3 position, engine::Transform& zombie);

    SceneAutoRestoreObjectPool* Pool() const { return pool.Get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Ref<SceneAutoRestoreObjectPool> pool;
    bool reportedNoPool = false;
};

}  // namespace game
