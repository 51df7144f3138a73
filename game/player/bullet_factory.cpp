#include "game/player/bullet_factory.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

void BulletFactory::OnDestroyed() {
    // The battle's tweens end with it: none may run on into the next scene's first frames.
    engine::tween::KillAll(GetWorld());
    PoolFactory::OnDestroyed();
}

Bullet* BulletFactory::CreateBullet(glm::vec3 position, engine::Transform& zombie) {
    return Take("no tracers are", [&](engine::SceneObject& object, Bullet& bullet) {
        object.GetTransform().SetPosition(position + glm::vec3(0, 0, 2));
        bullet.Init(zombie);
    });
}

}  // namespace game
