// game/world/base_zombie.h — the state every zombie carries, shared by the behaviour (Zombie)
// and by whoever hits or counts it: the rig's targeting, the car, the director.
#pragma once

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/config/zombie_reference.h"
#include "game/core/define.h"

namespace game {

class Player;  // the rig is only held here; what uses it includes game/player/player.h

class BaseZombie : public engine::Component {
public:
    int GetCurrentHp() const { return currentHp; }
    void SetCurrentHp(int hp) {
        currentHp = hp;
        WakeFrameHook();  // a corpse asleep may have work again
    }

    // Read-only views for the screens, the tests and the scene summaries.
    Define::ZombieState State() const { return zombieState; }
    int IdleState() const { return idleState; }
    const ZombieReferencePtr& Reference() const { return zombieReference; }
    bool IsStandBy() const { return isStandBy; }
    bool IsStandUp() const { return isStandUp; }
    const glm::vec3& TargetPosition() const { return targetPosition; }
    // Still under the road: lying in wait, climbing out, or sent down by the revive. Such a
    // zombie is neither aimed at nor bites until it has risen.
    bool IsBelowRoad() const;

    // Whether the death a hit brings counts as a kill of the battle.
    enum class KillCredit {
        OnDeath,        // the rig's weapons: a zombie that dies of the hit is a kill
        IfDamageKills,  // the car's bumper: it always kills, but counts only when its damage would
        None,           // the car's explosion: its dead are not counted
    };
    // Takes a hit of the rig's weapons or the car (through ZombieSystem::OnRefreshAttacked).
    virtual void BeAttacked(int attack, bool isFly, int headShotType, KillCredit credit) = 0;

protected:
    void OnCreated() override;

    engine::Ref<engine::Animator> animator;
    engine::Ref<Player> player;
    int currentHp = 0;
    Define::ZombieState zombieState = Define::ZombieState::None;
    ZombieReferencePtr zombieReference;
    int idleState = Define::ZombieIdleState::None;
    float positionZ = 0;
    bool isStopAction = false;
    bool isCheckRestore = false;
    bool isPlayStandUp = false;
    bool isStandUp = true;
    bool isStandBy = false;
    bool isSearchTarget = false;
    glm::vec3 targetPosition{0};

private:
    friend class ZombieSystem;
    // A hint for ZombieSystem: false once it knows this zombie is not in Zombies, so taking
    // a zombie out again costs nothing.
    bool maybeTargetable = false;
};

}  // namespace game
