// game/world/register_world.h — registers the road's components with the component registry:
// zombies and their three factories.
#pragma once

namespace game {

void RegisterWorld();

}  // namespace game
