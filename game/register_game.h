// game/register_game.h — puts every game component into the component registry, so
// templates and scenes can name them.
#pragma once

namespace game {

void RegisterGameComponents();

}  // namespace game
