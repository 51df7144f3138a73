// game/world/zombie_factory.h — what the three zombie factories share: each takes zombies of
// one model from the pool on its own object, puts them on the road (five metres below it,
// facing the player's approach), names them "<Model>_<ID>" and initialises them. When the
// battle scene ends it clears its pool, which destroys every zombie of its model.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/config/zombie_reference.h"
#include "game/pool/scene_auto_restore_object_pool.h"

namespace game {

class Player;
class Zombie;

class ZombieFactory : public engine::Component {
public:
    engine::Ref<SceneAutoRestoreObjectPool> pool;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    // Only x and z of `position` are used. nullptr (and an error in the log) when the pool is
    // missing or made nothing.
    Zombie* CreateZombie(Player* player, const glm::vec3& position, const ZombieReferencePtr& reference);

private:
    bool reportedNoPool = false;
};

}  // namespace game
