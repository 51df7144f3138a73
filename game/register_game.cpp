#include "game/register_game.h"

namespace game {

void RegisterGameComponents() {
    // The game's components join here as they are written.
}

}  // namespace game
