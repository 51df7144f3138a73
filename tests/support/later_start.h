// The game state as a later start of the game has it when a battle opens under the main menu:
// the title's start-up has run on the save, the drop from the sky and both tutorials are done,
// and `level` is the current level. The battle and campaign fixtures open their levels so.
#pragma once

#include "game/core/player_system.h"

namespace testing_support {

inline void PretendLaterStart(int level) {
    using game::PlayerSystem;
    PlayerSystem::InitGameData();
    PlayerSystem::SetIsPlayedCgAnimation(true);
    PlayerSystem::SetIsCompleteGuide(true);
    PlayerSystem::IsCanGuideShoot = PlayerSystem::IsCanGuideMove = true;
    PlayerSystem::IsCompleteUpgradeGunGuide = true;
    PlayerSystem::IsBackToMainScene = true;
    PlayerSystem::CurrentLevel = level;
}

}  // namespace testing_support
