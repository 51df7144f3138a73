// game/player/register_projectiles.h — registers the shot's visible parts with the component
// registry, so templates can carry them: tracers, blood bursts, rockets, spinning decorations
// and their two pool factories.
#pragma once

namespace game {

void RegisterProjectiles();

}  // namespace game
