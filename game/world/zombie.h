// game/world/zombie.h — one zombie of a battle, from the moment its factory puts it on the
// road until the battle ends: how it waits (standing, patrolling, lying below the road), when
// it notices the player and walks or runs at a target point, its bite, its hit reactions, its
// deaths (falling, or thrown through the air by the car or a blast) and its sinking into the
// ground. It also reacts to the player's death and revival and stands still in the tutorial.
//
// Taken from its pool for the whole battle: its restore answer is always false, so a pool
// gets a zombie back only when the battle scene ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "game/pool/i_auto_restore_checker.h"
#include "game/world/base_zombie.h"

namespace engine {
class Collider;
}

namespace game {

class Zombie final : public BaseZombie, public IAutoRestoreChecker {
public:
    bool Restore() const override { return restore; }

    // Called by the factory once the zombie is placed on the road.
    void Init(Player* p, ZombieReferencePtr reference);

    // Clip events (added to the model's clips by its first zombie).
    void OnStandUpComplete();
    void OnBeHitComplete();
    // Three seconds after death: sink five metres below the road.
    void CheckRestore();

    // Stores the state and fires its trigger, after resetting all thirteen.
    void SetAnimator(Define::ZombieState state);
    // Adds the event to the first clip of `clips` named `clipName` (none if there is none),
    // then rebinds this zombie's animator.
    void AddAnimationEvent(std::vector<engine::AnimationClipPtr>& clips, std::string_view clipName,
                           const std::string& eventFunctionName, float time);
    // Draws an idle kind in [start, end) and takes it (a scene can pass [k, k + 1) to show a
    // zombie in kind k).
    void ChooseIdleState(int start, int end);

protected:
    void OnCreated() override;
    void OnFrame(float deltaSeconds) override;
    void OnDestroyed() override;
    void OnTriggerEntered(engine::Collider& other) override;

public:
    void BeAttacked(int attack, bool isFly, int headShotType, KillCredit credit) override;

private:
    void PlayerSystem_EventRevive();

    void AddAnimationEvents();
    // Both leave the zombie as it was when the target is out of reach.
    void SearchTarget(float deltaSeconds);
    void AttackTarget();
    void Throw();
    void ScheduleSinking();
    bool IsDying() const;

    bool restore = false;
    bool isTraced = false;  // the one zombie whose frames the diagnostic log follows
};

}  // namespace game
