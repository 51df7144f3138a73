#include "game/world/register_world.h"

#include "engine/scene/component_registry.h"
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
}

}  // namespace game
