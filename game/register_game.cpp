#include "game/register_game.h"

#include "engine/scene/component_registry.h"
#include "game/scenes/sdk_manager.h"

namespace game {

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<SDKManager>("SDKManager");
}

}  // namespace game
