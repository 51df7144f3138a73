#include "game/world/zombie.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/audio/audio_manager.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/bleed_factory.h"
#include "game/world/zombie_system.h"

namespace game {
namespace {

using State = Define::ZombieState;

// Must hold every trigger that TriggerOf can return: SetAnimator resets this list, and a name left
// out could stay pending and fire later.
constexpr std::array<std::string_view, 13> AllTriggers = {
    "IsIdle0", "IsIdle1", "IsIdle2", "IsIdle3",  "IsWalk",   "IsRun0",   "IsRun1",
    "IsAttack", "IsHit",  "IsStandUp", "IsDeath0", "IsDeath1", "IsDeath2",
};

// An empty result stands for no trigger, and SetAnimator then only records the state.
std::string_view TriggerOf(State state) {
    switch (state) {
        case State::None: return {};
        case State::Idle0: return "IsIdle0";
        case State::Idle1: return "IsIdle1";
        case State::Idle2: return "IsIdle2";
        case State::Idle3: return "IsIdle3";
        case State::StandUp: return "IsStandUp";
        case State::Walk: return "IsWalk";
        case State::Run0: return "IsRun0";
        case State::Run1: return "IsRun1";
        case State::Attack: return "IsAttack";
        case State::Hit: return "IsHit";
        case State::Death0: return "IsDeath0";
        case State::Death1: return "IsDeath1";
        case State::Death2: return "IsDeath2";
    }
    return {};
}

// The zombie that the diagnostic log follows frame by frame.
constexpr std::string_view TracedZombieName = "Zombie3_26";
// How long a bite takes to land once the zombie is in reach.
constexpr float BiteDelay = 0.2f;
constexpr float StandUpDepth = -1.5f;
constexpr float StandUpTime = 0.5f;
// Used twice: as the depth a dead body sinks to and as the place fast zombies are sent on a
// revive.
constexpr float BelowRoad = -5.0f;
constexpr float SinkTime = 1.0f;
constexpr float SinkDelay = 3.0f;
// A runner looks at this point beyond its target, down the road.
constexpr float LookBeyond = 6.0f;
// A bite reaches the player half a metre ahead of its rig.
constexpr float BiteReachAhead = 0.5f;
// Past this far behind the player a zombie can no longer be aimed at.
constexpr float LeftBehindDistance = 5.0f;

// Drops the height, so that a zombie lying below the road is not measured as farther away than it
// is along it.
glm::vec3 OnRoad(const glm::vec3& p) { return {p.x, 0, p.z}; }

}  // namespace

void Zombie::OnCreated() {
    BaseZombie::OnCreated();
    BindCall("OnStandUpComplete", &Zombie::OnStandUpComplete);
    BindCall("OnBeHitComplete", &Zombie::OnBeHitComplete);
    BindCall("CheckRestore", &Zombie::CheckRestore);
    PlayerSystem::EventRevive.Subscribe(this, &Zombie::PlayerSystem_EventRevive);
}

void Zombie::OnDestroyed() {
    PlayerSystem::EventRevive.Unsubscribe(this, &Zombie::PlayerSystem_EventRevive);
    ZombieSystem::RemoveFromZombies(*this);
}

void Zombie::Init(Player* p, ZombieReferencePtr reference) {
    WakeFrameHook();  // a corpse taken from the pool lives again
    player = engine::Ref<Player>(p);
    zombieReference = std::move(reference);
    if (!zombieReference) return;
    const ZombieReference& row = *zombieReference;
    AddAnimationEvents();

    if (PlayerSystem::OverrideApplies(TuningOverride::ZombieHp))
        currentHp = PlayerSystem::ZombieHpConfig;
    else
        currentHp = row.Hp + PlayerSystem::CurrentLevel * 5;

    engine::Transform& t = GetTransform();
    positionZ = t.Position().z;
    isStopAction = false;
    isTraced = Object().Name() == TracedZombieName;

    if (PlayerSystem::IsPlayerConfig && PlayerSystem::OverrideApplies(TuningOverride::ZombieStayPercent)) {
        ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle3);
        isStandBy = GetWorld().GetRandom().Range(0, 100) <= PlayerSystem::ZombieStayPercentConfig;
    } else if (row.ZombieType == Define::ZombieType::Guide || !PlayerSystem::IsCompleteGuide) {
        ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle3);
    } else if (row.SpeedType == Define::SpeedType::Fast) {
        ChooseIdleState(Define::ZombieIdleState::Idle3, Define::ZombieIdleState::Idle3 + 1);
    } else {
        ChooseIdleState(Define::ZombieIdleState::Patrol, Define::ZombieIdleState::Idle3);
    }

    isSearchTarget = false;
    isCheckRestore = false;
    restore = false;
}

void Zombie::ChooseIdleState(int start, int end) {
    WakeFrameHook();
    const int r = GetWorld().GetRandom().Range(start, end);
    idleState = r;
    engine::Transform& t = GetTransform();
    switch (r) {
        case Define::ZombieIdleState::Patrol: SetAnimator(State::Walk); break;
        case Define::ZombieIdleState::Idle0: SetAnimator(State::Idle0); break;
        case Define::ZombieIdleState::Idle1: SetAnimator(State::Idle1); break;
        case Define::ZombieIdleState::Idle2: SetAnimator(State::Idle2); break;
        case Define::ZombieIdleState::Idle3:
            // Lying below the road until the player comes near: it stays where it was placed.
            isStandUp = false;
            SetAnimator(State::Idle3);
            return;
        default: return;
    }
    t.SetPositionY(0);
}

void Zombie::AddAnimationEvents() {
    const std::string& model = zombieReference->Model;
    std::vector<engine::AnimationClipPtr>* clips = ZombieSystem::AnimationClipsOf(model);
    // The clip list is shared by all zombies of a model. A list that is already filled means the
    // events are in place, and going on would add them a second time.
    if (!clips || !clips->empty() || !animator) return;
    *clips = animator->Clips();
    // Iterate over a copy: adding an event never changes the array, but rebinding may.
    const std::vector<engine::AnimationClipPtr> captured = *clips;
    for (const auto& clip : captured) {
        if (!clip) continue;
        // Clips are matched by model name plus suffix, so a model "Z" needs "ZStandUp" and "ZHit".
        // The hit event sits at the very end of its clip.
        if (clip->name == model + "StandUp")
            AddAnimationEvent(*clips, clip->name, "OnStandUpComplete", Define::ZombieStandUpCompleteTime * clip->length);
        else if (clip->name == model + "Hit")
            AddAnimationEvent(*clips, clip->name, "OnBeHitComplete", clip->length);
    }
}

void Zombie::AddAnimationEvent(std::vector<engine::AnimationClipPtr>& clips, std::string_view clipName,
                               const std::string& eventFunctionName, float time) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c && c->name == clipName; });
    if (it != clips.end()) (*it)->AddEvent(time, eventFunctionName);
    if (animator) animator->Rebind();
}

void Zombie::SetAnimator(Define::ZombieState state) {
    WakeFrameHook();
    if (animator)
        for (std::string_view trigger : AllTriggers) animator->ResetTrigger(trigger);
    zombieState = state;
    const std::string_view trigger = TriggerOf(state);
    if (animator && !trigger.empty()) animator->SetTrigger(trigger);
}

// Called by the event on the stand-up clip. Until then a zombie that was lying in wait is stopped
// in SearchTarget before any chase.
void Zombie::OnStandUpComplete() { isStandUp = true; }

// OnFrame neither searches nor bites in the Hit state, so this event at the end of the clip is
// what lets the zombie carry on.
void Zombie::OnBeHitComplete() { SetAnimator(State::Walk); }

bool Zombie::IsDying() const {
    return zombieState == State::Death0 || zombieState == State::Death1 || zombieState == State::Death2;
}

void Zombie::OnFrame(float deltaSeconds) {
    if (isTraced) MDebug::Log("1");
    // Most zombies of a battle are corpses playing out their death and sinking: one that has
    // fallen (its death set, its sinking due) and stands still has nothing to do while the
    // player lives. It left the targets when it died, and the rest below would only find that.
    // Such a corpse stays so until its state, hit points or idle are set again (each of which
    // wakes it), so it sleeps until then. The player falling meanwhile would only mark it
    // stopped, which nothing reads while its hit points are zero, and Init clears.
    if (currentHp <= 0 && isCheckRestore && IsDying() && zombieReference &&
        idleState != Define::ZombieIdleState::Patrol) {
        const Player* hunted = player.Get();
        if (isStopAction || (hunted && hunted->GetCurrentHp() > 0)) {
            if (!isTraced) SleepFrameHook();
            return;
        }
    }
    engine::Transform& t = GetTransform();
    engine::Transform* target = PlayerSystem::Target.Get();
    if (target && target->Position().z - t.Position().z > LeftBehindDistance) ZombieSystem::RemoveFromZombies(*this);
    if (!zombieReference) return;

    const Player* hunted = player.Get();
    if (!hunted || hunted->GetCurrentHp() <= 0) {
        // The player is down: once per battle every living zombie falls back to a standing idle.
        if (isStopAction) return;
        isStopAction = true;
        if (currentHp <= 0) return;
        ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle3);
        return;
    }

    if (idleState == Define::ZombieIdleState::Patrol) {
        positionZ -= Define::PatrolSpeed * deltaSeconds;
        t.SetPosition({t.Position().x, 0, positionZ});
    }
    if (zombieState == State::Attack) return;

    if (currentHp <= 0) {
        // Killed without a hit (the revive clears the player's surroundings so): it can no
        // longer be aimed at, and its death plays out as it was set.
        if (!isCheckRestore) {
            ZombieSystem::RemoveFromZombies(*this);
            return;
        }
        if (IsDying()) return;
        SetAnimator(GetWorld().GetRandom().Range(1, 3) == 2 ? State::Death1 : State::Death0);
        AudioManager::GetInstance()->SoundPlay(Define::Audio::ZombieDeath);
        ZombieSystem::RemoveFromZombies(*this);
        return;
    }

    if (!PlayerSystem::IsGuide) {
        if (zombieState == State::Hit) return;
        if (!isStandBy) {
            SearchTarget(deltaSeconds);
            if (zombieState == State::Hit) return;
        }
        AttackTarget();
        return;
    }
    // The tutorial is running: everyone stands still.
    if (idleState >= Define::ZombieIdleState::Idle0 && idleState <= Define::ZombieIdleState::Idle2) return;
    ChooseIdleState(Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle3);
}

void Zombie::SearchTarget(float deltaSeconds) {
    engine::Transform* target = PlayerSystem::Target.Get();
    if (!target) return;
    const ZombieReference& row = *zombieReference;
    engine::Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    const glm::vec3 pos = OnRoad(position);
    const glm::vec3 targetAt = target->Position();

    glm::vec3 point = targetPosition;
    if (!isSearchTarget) {
        // Runners cut the player off a little ahead; walkers come straight down the road.
        point = row.SpeedType == Define::SpeedType::Fast ? glm::vec3(targetAt.x, 0, targetAt.z + Define::PlayerAhead)
                                                         : glm::vec3(pos.x, 0, 0);
        targetPosition = point;
    }
    // Only a zombie still ahead of the player hunts; most of a battle's are behind it by now.
    if (!(position.z > targetAt.z)) return;
    const float searchRange = PlayerSystem::OverrideApplies(TuningOverride::ZombieSearchRange)
                                  ? static_cast<float>(PlayerSystem::ZombieSearchRangeConfig)
                                  : static_cast<float>(row.SearchRange);
    const float distance = glm::distance(pos, point);
    if (!(distance <= searchRange && distance > static_cast<float>(row.AttackRange))) return;

    if (!isStandUp) {
        // Lying in wait, or hit before it was up: it stands up before it moves, climbing out of
        // the ground the first time.
        if (zombieState != State::StandUp) {
            if (!isPlayStandUp) {
                isPlayStandUp = true;
                t.SetPositionY(StandUpDepth);
                engine::tween::LocalMoveY(t, 0, StandUpTime).SetOwner(*this);
            }
            SetAnimator(State::StandUp);
        }
        return;
    }

    isSearchTarget = true;
    if (row.SpeedType == Define::SpeedType::Fast) {
        if (zombieState != State::Run0 && zombieState != State::Run1)
            SetAnimator(GetWorld().GetRandom().Range(0, 2) == 1 ? State::Run1 : State::Run0);
    } else if (row.SpeedType == Define::SpeedType::Normal) {
        if (zombieState != State::Walk) SetAnimator(State::Walk);
    }
    idleState = Define::ZombieIdleState::None;
    t.LookAt(point + glm::vec3(0, 0, -LookBeyond));
    if (distance > 0) {
        // In the zombie's own axes: it faces down the road, so this carries it to the point
        // and never past it.
        const float step = std::min(static_cast<float>(row.Speed) * deltaSeconds, distance);
        t.Translate(glm::normalize(pos - point) * step, engine::Space::Self);
    }
}

void Zombie::AttackTarget() {
    engine::Transform* target = PlayerSystem::Target.Get();
    const Player* hunted = player.Get();
    if (!target || !hunted || IsBelowRoad()) return;
    const ZombieReference& row = *zombieReference;
    engine::Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    const glm::vec3 targetAt = target->Position();
    const glm::vec3 aim(targetAt.x, 0, targetAt.z + BiteReachAhead);
    if (!(position.z > targetAt.z && glm::distance(OnRoad(position), aim) <= static_cast<float>(row.AttackRange)))
        return;

    if (PlayerSystem::CurrentWeaponType == Define::WeaponType::Car) {
        // The car is armoured: zombies claw at it without harm.
        if (zombieState != State::Attack) SetAnimator(State::Attack);
        return;
    }
    if (PlayerSystem::IsInvincible) return;
    if (row.Attack > hunted->GetCurrentHp()) return;

    // Every frame in reach until the first bite lands starts another one, so an approach
    // bites once per frame of its first 0.2 s; the table's Attack values are set for that.
    const int attack = row.Attack;
    engine::tween::FloatFrom(GetWorld(), 0, 1, BiteDelay, [](float) {}, this).OnComplete([this, attack] {
        // A zombie killed while its bite was on the way does not bite.
        if (currentHp <= 0) return;
        if (zombieState != State::Attack) SetAnimator(State::Attack);
        PlayerSystem::OnRefreshAttacked(attack);
    });
}

void Zombie::BeAttacked(int attack, bool isFly, int headShotType, KillCredit credit) {
    WakeFrameHook();
    const int before = currentHp;
    if (headShotType >= Define::HeadShotType::HeadShot && headShotType <= Define::HeadShotType::Dagger)
        currentHp = 0;
    else
        currentHp -= attack;
    if (BleedFactory* bleeds = BleedFactory::Instance.Get()) bleeds->CreateBleed(GetTransform(), headShotType);

    if (currentHp > 0) {
        SetAnimator(State::Hit);
        return;
    }
    currentHp = 0;
    // A kill counts once, when the zombie dies (a corpse hit again is no kill).
    const bool counted = before > 0 && (credit == KillCredit::OnDeath ||
                                        (credit == KillCredit::IfDamageKills && before - attack <= 0));
    if (counted) ZombieSystem::CountKill();
    PlayerSystem::SetDailyMission(Define::DailyMissionID::AttackZombiesTimes);
    if (isFly) {
        Throw();
    } else {
        if (headShotType == Define::HeadShotType::HeadShot) SetAnimator(State::Death2);
        ScheduleSinking();
    }
    ZombieSystem::RemoveFromZombies(*this);
}

void Zombie::Throw() {
    AudioManager::GetInstance()->SoundPlay(Define::Audio::CarHit);
    engine::Random& random = GetWorld().GetRandom();
    if (zombieState != State::Death0 && zombieState != State::Death1)
        SetAnimator(random.Range(1, 3) == 2 ? State::Death1 : State::Death0);

    // Up to a height L and 35 − 4L along the road, tumbling; then down as far again.
    engine::Transform& t = GetTransform();
    // The height is 2 to 7, since 8 is excluded. A low throw goes far and a high one falls short:
    // height 2 gives 27 along the road, height 7 gives 7.
    const int height = random.Range(2, 8);
    const float along = 35.0f - 4.0f * static_cast<float>(height);
    const glm::vec3 at = t.Position();
    const float a = static_cast<float>(random.Range(-180, 180));
    const float b = static_cast<float>(random.Range(-180, 180));
    engine::tween::Move(t, {at.x, static_cast<float>(height), at.z + along}, 0.5f).SetOwner(*this);
    // The fall hangs on the rotation, which at 0.55 s outlasts the 0.5 s rise, so the body has
    // reached its peak before the second move starts from there.
    engine::tween::Rotate(t, {a, b, 0}, 0.55f).SetOwner(*this).OnComplete([this, along] {
        engine::Transform& self = GetTransform();
        const glm::vec3 now = self.Position();
        engine::tween::Move(self, {now.x, 0, now.z + along}, 1.0f).SetOwner(*this);
        engine::tween::Rotate(self, {0, 0, 0}, 1.0f).SetOwner(*this).OnComplete([this] { ScheduleSinking(); });
    });
}

void Zombie::ScheduleSinking() {
    WakeFrameHook();
    isCheckRestore = true;
    Invoke("CheckRestore", SinkDelay);
}

void Zombie::CheckRestore() {
    engine::Transform& t = GetTransform();
    const glm::vec3 at = t.Position();
    engine::tween::Move(t, {at.x, BelowRoad, at.z}, SinkTime).SetOwner(*this);
}

void Zombie::PlayerSystem_EventRevive() {
    if (!zombieReference) return;
    if (zombieReference->SpeedType != Define::SpeedType::Fast || isStandBy) return;
    // The depth set here survives because Idle3 is the one idle case that leaves the height alone;
    // the others would put the zombie back on the road.
    GetTransform().SetPositionY(BelowRoad);
    // It climbs out again when the player next comes near, however often it is sent down.
    isPlayStandUp = false;
    ChooseIdleState(Define::ZombieIdleState::Idle3, Define::ZombieIdleState::Idle3 + 1);
}

void Zombie::OnTriggerEntered(engine::Collider& other) {
    // This only reports the contact: the car's handler checks IsCanHitZombies and sends the damage
    // back through ZombieSystem. The hit point test keeps a body already thrown from being run
    // over again.
    if (other.Object().Layer() != Define::Layer::Car || currentHp <= 0) return;
    PlayerSystem::OnBeHitZombies(this, true);
}

}  // namespace game
