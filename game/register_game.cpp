/*
 * Fills the global component registry with the name-to-type pairs that templates and scenes look
 * up, after defining two layers of the game's own. Single components are registered here directly,
 * while touch controls, pools, projectiles, the world and the UI are handed to their own register
 * functions. It has to run before a template or scene using these names is loaded.
 */
#include "game/register_game.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/layers.h"
#include "game/core/define.h"
#include "game/audio/audio_manager.h"
#include "game/player/gun.h"
#include "game/player/joystick.h"
#include "game/player/player.h"
#include "game/player/register_projectiles.h"
#include "game/pool/scene_auto_restore_object_pool.h"
#include "game/scenes/game_manager.h"
#include "game/scenes/game_music.h"
#include "game/scenes/global.h"
#include "game/scenes/main_manager.h"
#include "game/scenes/sdk_manager.h"
#include "game/ui/register_ui_framework.h"
#include "game/world/register_world.h"

namespace game {

void RegisterGameComponents() {
    // The game's own layers, so templates may name them ("layer": "Player").
    engine::Layers::Define(Define::Layer::Player, "Player");
    engine::Layers::Define(Define::Layer::Car, "Car");
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<SDKManager>("SDKManager");
    registry.Register<Global>("Global");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<GameMusic>("GameMusic");
    // Field also exposes currentHp under that name, so a template can give the starting value as
    // data.
    registry.Register<Player>("Player").Field("currentHp", &Player::currentHp);
    registry.Register<Gun>("Gun");
    registry.Register<ShootEffect>("ShootEffect");
    registry.Register<GameManager>("GameManager");
    registry.Register<MainManager>("MainManager");
    // These helpers register into the same global registry, so a new component in one of their
    // groups belongs there.
    RegisterTouchControls();
    RegisterObjectPools();
    RegisterProjectiles();
    RegisterWorld();
    RegisterUiFramework();
}

}  // namespace game
