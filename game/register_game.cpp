#include "game/register_game.h"

#include "engine/scene/component_registry.h"
#include "game/audio/audio_manager.h"
#include "game/player/joystick.h"
#include "game/scenes/global.h"
#include "game/scenes/sdk_manager.h"

namespace game {

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<SDKManager>("SDKManager");
    registry.Register<Global>("Global");
    registry.Register<AudioManager>("AudioManager");
    RegisterTouchControls();
}

}  // namespace game
