// One function per clip; each builds its clip's samples from the kit, drawing every random
// number from the stream it is given.
#pragma once

#include "rng.h"
#include "sample_buffer.h"

namespace synth::recipes {

// Shots and blades (weapon_recipes.cpp).
Buffer Handgun(Rng& rng);
Buffer Revolver1(Rng& rng);
Buffer MachineGun(Rng& rng);
Buffer AssaultRifle(Rng& rng);
Buffer Shotgun(Rng& rng);
Buffer Rpg(Rng& rng);
Buffer Bomb(Rng& rng);
Buffer Dagger(Rng& rng);
Buffer DaggerShow(Rng& rng);

// Reloads (reload_recipes.cpp).
Buffer HandgunReload(Rng& rng);
Buffer Revolver1Reload(Rng& rng);
Buffer AssaultRifleReload(Rng& rng);
Buffer AssaultRifle3Reload(Rng& rng);
Buffer Smg2Reload(Rng& rng);
Buffer Smg5Reload(Rng& rng);
Buffer SawnOffShotgunReload(Rng& rng);
Buffer RpgReload(Rng& rng);
Buffer ShotgunOpen(Rng& rng);
Buffer ShotgunInsert(Rng& rng);
Buffer ShotgunClose(Rng& rng);

// Zombies and the player's body (creature_recipes.cpp).
Buffer ZombieDeath(Rng& rng);
Buffer ZombieBite(Rng& rng);
Buffer Heartbeat(Rng& rng);
Buffer ZombieTear(Rng& rng);
Buffer PlayerFootstep(Rng& rng);

// The car (car_recipes.cpp).
Buffer CarStarted(Rng& rng);
Buffer DriveCar(Rng& rng);
Buffer CarHit(Rng& rng);

// Pickups and the interface (interface_recipes.cpp).
Buffer BulletSupply(Rng& rng);
Buffer Buff(Rng& rng);
Buffer Button(Rng& rng);

// Music (music_recipes.cpp): minute-long loops at kMusicRate, each a whole number of ADPCM
// blocks.
Buffer MenuTheme(Rng& rng);
Buffer BattleLoop(Rng& rng);
Buffer BattleRise(Rng& rng);

}  // namespace synth::recipes
