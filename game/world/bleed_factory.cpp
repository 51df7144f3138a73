/*
 * Hands Take a callback that starts the burst on the zombie through Init, then places it 2 units
 * above the zombie's position.
 */
#include "game/world/bleed_factory.h"

#include "engine/scene/scene_object.h"

namespace game {

Bleed* BleedFactory::CreateBleed(engine::Transform& zombie, int headShotType) {
    return Take("no blood is", [&](engine::SceneObject& object, Bleed& burst) {
        burst.Init(zombie, headShotType);
        object.GetTransform().SetPosition(zombie.Position() + glm::vec3(0, 2, 0));
    });
}

}  // namespace game
