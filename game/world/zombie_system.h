// game/world/zombie_system.h — the hub of a battle's zombies: every zombie created, the ones
// that can still be aimed at, the clips of each zombie model, and the one way weapons and the
// car hurt a zombie: OnRefreshAttacked hands the hit to the zombie it names, and that zombie's
// death counts the kill (CountKill), whoever dealt it. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/ref.h"
#include "game/core/event.h"
#include "game/world/base_zombie.h"

namespace game {

class ZombieSystem final {
public:
    ZombieSystem() = delete;

    // Every zombie created in this battle, alive or dead, in order of creation.
    static inline std::vector<engine::Ref<BaseZombie>> AllZombies;
    // The zombies that can still be targeted: alive and not left behind by the player.
    static inline std::vector<engine::Ref<BaseZombie>> Zombies;

    // Each model's clips, captured by its first zombie; they last for the whole run, since
    // every zombie of a model shares its clips and their events.
    static inline std::vector<engine::AnimationClipPtr> Zombie1AnimationClips;
    static inline std::vector<engine::AnimationClipPtr> Zombie2AnimationClips;
    static inline std::vector<engine::AnimationClipPtr> Zombie3AnimationClips;

    // (zombie, attack, isFly, headShotType) — raised after the zombie named has taken the hit,
    // for whoever else wants to know of hits (the zombie itself is handed the hit directly).
    static inline Event<BaseZombie*, int, bool, int> EventRefreshAttacked;
    // The rig's weapons and the car hit `zombie`: it takes the hit (BaseZombie::BeAttacked), then
    // the event is raised.
    static void OnRefreshAttacked(BaseZombie* zombie, int attack, bool isFly, int headShotType,
                                  BaseZombie::KillCredit credit = BaseZombie::KillCredit::OnDeath);
    // One more zombie killed in this battle: KillTotalCount and the HUD's count. Called by a
    // zombie's death, for the rig's kills and the car's alike.
    static void CountKill();

    // A new zombie of the battle: appended to Zombies, then to AllZombies.
    static void Add(BaseZombie& zombie);
    // Takes a zombie out of Zombies (it can no longer be aimed at); nothing when it is not there.
    static void RemoveFromZombies(BaseZombie& zombie);
    static bool IsTargetable(const BaseZombie& zombie);
    // Both lists empty, as the rig leaves them at the end of a battle.
    static void ClearLists();

    // The clip array of a model ("Zombie1" … "Zombie3"); nullptr for any other model.
    static std::vector<engine::AnimationClipPtr>* AnimationClipsOf(std::string_view model);
};

}  // namespace game
