/*
 * Keeps the battle's shared zombie lists, passes hits on and counts kills. A zombie's
 * maybeTargetable goes up when it is added and down when it leaves Zombies, so a lowered flag
 * answers without a search, while a raised one is still checked against the list.
 */
#include "game/world/zombie_system.h"

#include <algorithm>

#include "game/core/player_system.h"

namespace game {

void ZombieSystem::OnRefreshAttacked(BaseZombie* zombie, int attack, bool isFly, int headShotType,
                                     BaseZombie::KillCredit credit) {
    // A null zombie takes no hit, yet listeners are still told of the attack.
    if (zombie) zombie->BeAttacked(attack, isFly, headShotType, credit);
    if (EventRefreshAttacked.Count() > 0) EventRefreshAttacked.Raise(zombie, attack, isFly, headShotType);
}

void ZombieSystem::CountKill() {
    PlayerSystem::KillTotalCount += 1;
    PlayerSystem::OnRefreshKillTotalCount(PlayerSystem::KillTotalCount);
}

void ZombieSystem::Add(BaseZombie& zombie) {
    Zombies.emplace_back(&zombie);
    AllZombies.emplace_back(&zombie);
    zombie.maybeTargetable = true;
}

void ZombieSystem::RemoveFromZombies(BaseZombie& zombie) {
    if (!zombie.maybeTargetable) return;
    zombie.maybeTargetable = false;
    auto it = std::find_if(Zombies.begin(), Zombies.end(), [&](const auto& z) { return z.Get() == &zombie; });
    if (it != Zombies.end()) Zombies.erase(it);
}

bool ZombieSystem::IsTargetable(const BaseZombie& zombie) {
    if (!zombie.maybeTargetable) return false;
    return std::any_of(Zombies.begin(), Zombies.end(), [&](const auto& z) { return z.Get() == &zombie; });
}

void ZombieSystem::ClearLists() {
    // Flags come down while the list can still reach its zombies; entries whose reference is empty
    // are skipped.
    for (auto& zombie : Zombies)
        if (zombie) zombie->maybeTargetable = false;
    Zombies.clear();
    AllZombies.clear();
}

// Hands out the shared array itself, so clips a caller adds through the pointer are there for
// later callers.
std::vector<engine::AnimationClipPtr>* ZombieSystem::AnimationClipsOf(std::string_view model) {
    if (model == Define::ZombieModel::Zombie1) return &Zombie1AnimationClips;
    if (model == Define::ZombieModel::Zombie2) return &Zombie2AnimationClips;
    if (model == Define::ZombieModel::Zombie3) return &Zombie3AnimationClips;
    return nullptr;
}

}  // namespace game
