// game/world/zombie1_factory.h — the factory of "Zombie1" zombies of the current battle,
// on the object of their pool.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "game/world/zombie_factory.h"

namespace game {

class Zombie1Factory final : public ZombieFactory {
public:
    // The factory of the current battle: set when created, emptied when destroyed.
    static inline engine::Ref<Zombie1Factory> Instance;

    Zombie* CreateZombie1(Player* player, const glm::vec3& position, const ZombieReferencePtr& reference) {
        return CreateZombie(player, position, reference);
    }

protected:
    void OnCreated() override {
        ZombieFactory::OnCreated();
        Instance = engine::Ref<Zombie1Factory>(this);
    }
    void OnDestroyed() override {
        ZombieFactory::OnDestroyed();
        if (Instance.Get() == this) Instance.Reset();
    }
};

}  // namespace game
