/*
 * Runs a small self-playing fight: a walker moves up the road through rows of placed zombies while
 * timers make him shoot, launch rockets and throw zombies aside. Hits go out through ZombieSystem,
 * whose static lists hold the targets; bites and rocket blasts come back as PlayerSystem events
 * that OnCreated subscribes and OnDestroyed releases. OnFrame moves the walker, runs the timers
 * and then refreshes the world's summary, and the camera follows after the update.
 */
#include "app/demo/zombie_yard.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/res/templates.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/config/zombie_reference.h"
#include "game/core/player_system.h"
#include "game/player/bullet_factory.h"
#include "game/player/rpg_projectile.h"
#include "game/player/stand_in_player.h"
#include "game/world/zombie.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"

namespace app {
namespace {

using game::Define;
using game::PlayerSystem;
using game::ZombieSystem;

// Indexed by the number of a zombie's State(), so the order must match that enumeration. The 14
// names fill slots 0 to 13 of the tally in UpdateSummary; a further state needs a name here and
// the slots after it moved up.
constexpr const char* StateNames[] = {"None", "Idle0", "Idle1", "Idle2", "Idle3",  "StandUp", "Walk",
                                      "Run0", "Run1",  "Attack", "Hit",  "Death0", "Death1",  "Death2"};

// One zombie of each model: a shambling walker, a runner, a slow heavy brute.
std::shared_ptr<game::ZombieReference> YardRow(const std::string& model, int id) {
    // The row is built in code, so the yard's figures don't depend on the game's zombie table. A
    // model that is neither Zombie2 nor Zombie3 becomes a Walker.
    auto row = std::make_shared<game::ZombieReference>();
    row->ID = id;
    row->Model = model;
    row->LevelID = 0;
    row->AttackRange = 2;
    row->Attack = 1;
    if (model == Define::ZombieModel::Zombie2) {
        row->Name = "Runner";
        row->Hp = 14;
        row->Speed = 7;
        row->SpeedType = Define::SpeedType::Fast;
        row->SearchRange = 30;
    } else if (model == Define::ZombieModel::Zombie3) {
        row->Name = "Brute";
        row->Hp = 40;
        row->Speed = 1;
        row->SpeedType = Define::SpeedType::Normal;
        row->SearchRange = 32;
        // Replaces the reach of 2 set above for all models.
        row->AttackRange = 2.5;
    } else {
        row->Name = "Walker";
        row->Hp = 16;
        row->Speed = 1;
        row->SpeedType = Define::SpeedType::Normal;
        row->SearchRange = 34;
    }
    return row;
}

// The yard's rows, nearest first: the lying ones climb out as soon as the yard opens, the
// patrol walks at the walker, and the three standing idles wait for him further up.
constexpr int YardKinds[] = {Define::ZombieIdleState::Idle3, Define::ZombieIdleState::Patrol,
                             Define::ZombieIdleState::Idle0, Define::ZombieIdleState::Idle1,
                             Define::ZombieIdleState::Idle2};
// With five kinds the rows stand at z = 26, 44, 62, 80 and 98, all before the default endZ of 130.
// The three models stand at x = -3.2, 0 and 3.2.
constexpr float FirstRowZ = 26;
constexpr float RowSpacing = 18;
constexpr float LaneX = 3.2f;

}  // namespace

void RegisterZombieYard() {
    engine::ComponentRegistry::Global()
        .Register<ZombieYard>("ZombieYard")
        .Field("walkSpeed", &ZombieYard::walkSpeed)
        .Field("startZ", &ZombieYard::startZ)
        .Field("endZ", &ZombieYard::endZ)
        .Field("fireInterval", &ZombieYard::fireInterval)
        .Field("fireReach", &ZombieYard::fireReach)
        .Field("damage", &ZombieYard::damage)
        .Field("headShotEvery", &ZombieYard::headShotEvery)
        .Field("rocketInterval", &ZombieYard::rocketInterval)
        .Field("throwInterval", &ZombieYard::throwInterval)
        .Field("camera", &ZombieYard::cameraTransform);
}

void ZombieYard::OnCreated() {
    engine::World& world = GetWorld();
    // These are statics that an earlier scene may have left in another state, so the yard sets
    // what it relies on.
    PlayerSystem::IsGuide = false;
    PlayerSystem::IsInvincible = false;
    PlayerSystem::CurrentWeaponType = Define::WeaponType::Handgun;
    // The lists are static too; entries left in them would be shot at and counted.
    ZombieSystem::ClearLists();
    game::ZombieSpawning::CreateObjectPools(world);

    // The walker is moved and armed by the yard, not by the battle's rules.
    engine::SceneObject* body = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
    // Without the template the yard still runs, with a bare object as the walker.
    if (!body) body = world.CreateObject("Walker");
    body->SetName("Player");
    body->GetTransform().SetPosition({0, 0, startZ});
    walker = engine::Ref<game::Player>(body->AddComponent<game::StandInPlayer>());
    walker->SetCurrentHp(100);
    // The walker must exist by now: PlaceZombies passes him to each zombie it creates.
    PlayerSystem::Target = engine::Ref<engine::Transform>(&body->GetTransform());

    PlayerSystem::EventRefreshAttacked.Subscribe(this, &ZombieYard::PlayerSystem_EventRefreshAttacked);
    PlayerSystem::EventRPGAttackZombies.Subscribe(this, &ZombieYard::PlayerSystem_EventRPGAttackZombies);
    PlaceZombies();
    // Gives the summary its first counts before any frame has run.
    UpdateSummary();
}

// Mirrors OnCreated. The events are static and can outlast this component, so each Subscribe there
// needs its Unsubscribe here.
void ZombieYard::OnDestroyed() {
    PlayerSystem::EventRefreshAttacked.Unsubscribe(this, &ZombieYard::PlayerSystem_EventRefreshAttacked);
    PlayerSystem::EventRPGAttackZombies.Unsubscribe(this, &ZombieYard::PlayerSystem_EventRPGAttackZombies);
    ZombieSystem::ClearLists();
}

void ZombieYard::PlaceZombies() {
    const std::string models[] = {std::string(Define::ZombieModel::Zombie1), std::string(Define::ZombieModel::Zombie2),
                                  std::string(Define::ZombieModel::Zombie3)};
    // Placed as in the tutorial, where every zombie starts on its feet, then put in the kind of
    // its row (a runner placed after the tutorial would start lying and stay unable to run).
    PlayerSystem::IsCompleteGuide = false;
    // Counts on across rows and models, giving IDs 1 to 15; a zombie that can't be created still
    // uses up its number.
    int id = 1;
    float z = FirstRowZ;
    for (int kind : YardKinds) {
        float x = -LaneX;
        for (const std::string& model : models) {
            auto row = YardRow(model, id++);
            row->X = x;
            row->Z = z;
            game::Zombie* zombie = game::ZombieSpawning::CreateZombie(walker.Get(), {x, 0, z}, row);
            if (zombie) {
                zombie->ChooseIdleState(kind, kind + 1);
                // Shoot, ThrowNearest and the blast find their targets through ZombieSystem's
                // lists, so a zombie left out would never be hit.
                ZombieSystem::Add(*zombie);
            } else {
                engine::Log::Error("ZombieYard: no " + model + " to place");
            }
            x += LaneX;
        }
        z += RowSpacing;
    }
    // Only after the last zombie is placed, since the flag decides how CreateZombie starts them.
    PlayerSystem::IsCompleteGuide = true;
}

void ZombieYard::OnFrame(float deltaSeconds) {
    engine::Transform& body = walker ? walker->GetTransform() : GetTransform();
    // World space keeps him on the road's axis whichever way the body is turned. The test comes
    // before the step, so he may end up to one step past endZ.
    if (walker && body.Position().z < endZ) body.Translate({0, 0, walkSpeed * deltaSeconds}, engine::Space::World);
    // The walker shrugs bites off: he is here to be watched, not to die.
    if (walker && walker->GetCurrentHp() < 25) walker->SetCurrentHp(100);

    // The timer restarts from zero and drops any excess, so a frame fires at most once and the
    // real interval rounds up to whole frames: at 0.1 s a frame, 0.45 s becomes 0.5 s. An interval
    // of 0 or less switches the action off. The rocket and throw timers work the same way.
    shotTime += deltaSeconds;
    if (fireInterval > 0 && shotTime >= fireInterval) {
        shotTime = 0;
        Shoot();
    }
    rocketTime += deltaSeconds;
    if (rocketInterval > 0 && rocketTime >= rocketInterval) {
        rocketTime = 0;
        FireRocket();
    }
    throwTime += deltaSeconds;
    if (throwInterval > 0 && throwTime >= throwInterval) {
        throwTime = 0;
        ThrowNearest();
    }
    // Last, so this frame's shots and kills are already in it.
    UpdateSummary();
}

void ZombieYard::Shoot() {
    if (!walker) return;
    const glm::vec3 from = walker->GetTransform().Position();
    game::BaseZombie* nearest = nullptr;
    // Serves as both the limit and the shortest distance so far. A zombie exactly at fireReach
    // still counts, and of two equally near the later in the list wins.
    float best = fireReach;
    for (const auto& zombie : ZombieSystem::Zombies) {
        if (!zombie) continue;
        const glm::vec3 at = zombie->GetTransform().Position();
        // Only zombies standing on the road ahead: one lying below it is not in sight.
        if (at.z <= from.z || at.y < -0.5f) continue;
        const float d = glm::distance(from, at);
        if (d <= best) {
            best = d;
            nearest = zombie.Get();
        }
    }
    // Leaves before the count goes up, so shots holds only those that had a target.
    if (!nearest) return;
    ++shots;
    if (game::BulletFactory* bullets = game::BulletFactory::Instance.Get())
        bullets->CreateBullet(from + glm::vec3(0.25f, 1.45f, 0.4f), nearest->GetTransform());
    // shots has already been raised, so with headShotEvery at 4 the head shots are numbers 4, 8,
    // 12. The first test also keeps a zero from reaching the modulo.
    const bool headShot = headShotEvery > 0 && shots % headShotEvery == 0;
    // The hit lands at once; the tracer above is only for show, and a missing bullet pool doesn't
    // stop it.
    ZombieSystem::OnRefreshAttacked(nearest, damage, false,
                                    headShot ? Define::HeadShotType::HeadShot : Define::HeadShotType::Normal);
    // Reads the zombie again after the hit, so its object must outlive that call.
    if (nearest->GetCurrentHp() <= 0) ++kills;
}

void ZombieYard::FireRocket() {
    // Nothing is hit or counted here; that waits for the blast event, handled below.
    if (!walker) return;
    // From the right shoulder, as the rig's launcher fires.
    game::RPGProjectile::Launch(GetWorld(), walker->GetTransform().Position() + glm::vec3(1.1f, 1.6f, 5.0f));
}

void ZombieYard::PlayerSystem_EventRPGAttackZombies(glm::vec3 position) {
    // The blast kills every zombie within its reach; collect them first, as hits change the list.
    std::vector<engine::Ref<game::BaseZombie>> caught;
    for (const auto& zombie : ZombieSystem::Zombies)
        if (zombie && glm::distance(zombie->GetTransform().Position(), position) <= Define::RPGBombMaxDisance)
            caught.push_back(zombie);
    // The copies are references, not raw pointers, so one whose zombie goes away during an earlier
    // hit can be tested and skipped.
    for (const auto& zombie : caught) {
        if (!zombie) continue;
        // The damage is 0, so the Bomb type alone has to bring about the death; the kill is
        // counted without looking at the health.
        ZombieSystem::OnRefreshAttacked(zombie.Get(), 0, false, Define::HeadShotType::Bomb);
        ++kills;
    }
}

void ZombieYard::ThrowNearest() {
    if (!walker) return;
    const glm::vec3 from = walker->GetTransform().Position();
    // Takes the first match in list order and compares no distances. A match is ahead of the
    // walker, on the road and at most 12 units away.
    for (const auto& zombie : ZombieSystem::Zombies) {
        if (!zombie) continue;
        const glm::vec3 at = zombie->GetTransform().Position();
        if (at.z <= from.z || at.y < -0.5f || glm::distance(from, at) > 12) continue;
        // As a car running it over would.
        ZombieSystem::OnRefreshAttacked(zombie.Get(), 10, true, Define::HeadShotType::Car);
        // Returning straight after the hit also matters because hits change the list this loop is
        // walking.
        ++kills;
        return;
    }
}

void ZombieYard::PlayerSystem_EventRefreshAttacked(int attack) {
    ++bites;
    // Health only goes down here; OnFrame fills it up to 100 again once it is below 25.
    if (walker) walker->SetCurrentHp(walker->GetCurrentHp() - attack);
}

void ZombieYard::OnAfterUpdate() {
    if (!cameraTransform || !walker) return;
    const glm::vec3 at = walker->GetTransform().Position();
    // Taken after the update, so the camera uses the walker's position from this frame: 1.2 to the
    // side and 7 behind. The height is fixed and ignores his own.
    cameraTransform->SetPosition({at.x + 1.2f, 3.9f, at.z - 7.0f});
}

void ZombieYard::UpdateSummary() {
    // Slots 0 to 13 count zombies by state; 14 to 16 carry the running totals, so a single
    // comparison notices any change.
    std::array<int, 17> now{};
    for (const auto& zombie : ZombieSystem::AllZombies)
        if (zombie) ++now[static_cast<size_t>(zombie->State())];
    now[14] = bites;
    now[15] = kills;
    now[16] = shots;
    // The flag forces the first write, which an all-zero tally would otherwise skip because
    // counted starts as zeros.
    if (summaryWritten && now == counted) return;
    // Written only when a count changes, so a steady frame builds no text.
    counted = now;
    summaryWritten = true;
    nlohmann::json& summary = GetWorld().Summary();
    // Built afresh on each write, so a state that no zombie is in any more drops out instead of
    // keeping an old count.
    nlohmann::json states = nlohmann::json::object();
    for (size_t i = 0; i < std::size(StateNames); ++i)
        if (now[i] > 0) states[StateNames[i]] = now[i];
    // Counts list entries, empty references included, so it can exceed the sum of the states.
    summary["zombies"] = ZombieSystem::AllZombies.size();
    summary["zombie_states"] = std::move(states);
    summary["bites"] = bites;
    summary["kills"] = kills;
    summary["shots"] = shots;
}

}  // namespace app
