// How long a frame of a road full of zombies takes, and that a steady one allocates nothing:
// shamblers, runners and brutes from their pools, patrolling, standing, walking and running at
// a player who stands far down the road, each posed by its animator. They are spaced so that
// none reaches another or its goal for the first two minutes: the benchmark measures one
// minute of that, where every frame is like the last (later the crowd closes in on itself and
// the road is another scene).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "engine/register_engine.h"
#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/player_system.h"
#include "game/player/stand_in_player.h"
#include "game/register_game.h"
#include "game/world/zombie.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"

namespace {

using game::Define;

void BM_ZombieRoad(benchmark::State& state) {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    game::PlayerSystem::ResetForTests();
    game::PlayerSystem::IsCompleteGuide = true;
    engine::Assets assets(DER_ASSETS_DIR);
    engine::Templates templates(assets);
    engine::World world;
    world.InstallSystem(std::make_unique<engine::NullRenderer>());
    game::ZombieSpawning::CreateObjectPools(world);
    engine::SceneObject* rig = world.CreateObject("Player");
    game::Player* player = rig->AddComponent<game::StandInPlayer>();
    player->SetCurrentHp(100);
    rig->GetTransform().SetPosition({0, 0, -1000});
    game::PlayerSystem::Target = engine::Ref<engine::Transform>(&rig->GetTransform());

    const int count = static_cast<int>(state.range(0));
    const char* models[] = {"Zombie1", "Zombie2", "Zombie3"};
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<game::ZombieReference>();
        row->ID = 1000 + i;
        row->Model = models[i % 3];
        row->Hp = 20;
        row->Attack = 1;
        row->AttackRange = 2;
        // Runners chase a point ahead of the player; walkers head down the road; every fourth
        // stands where it is.
        row->SpeedType = i % 4 == 3 ? Define::SpeedType::Idle : (i % 3 == 1 ? Define::SpeedType::Fast : Define::SpeedType::Normal);
        row->Speed = row->SpeedType == Define::SpeedType::Fast ? 6 : (row->SpeedType == Define::SpeedType::Normal ? 1 : 0);
        row->SearchRange = 999;
        const float z = 250.0f + static_cast<float>(i) * 1.6f;
        game::Zombie* zombie = game::ZombieSpawning::CreateZombie(player, {static_cast<float>(i % 7) - 3.0f, 0, z}, row);
        // Patrolling or standing, never lying: a lying one would only wait below the road.
        zombie->ChooseIdleState(1 + i % 4, 2 + i % 4);
        game::ZombieSystem::Add(*zombie);
    }
    bench::MeasureFrames(state, [&] { world.RunFrame(1.0 / 60.0); });
    state.SetItemsProcessed(state.iterations() * count);
    game::ZombieSystem::ClearLists();
    game::PlayerSystem::ResetForTests();
}
BENCHMARK(BM_ZombieRoad)->Arg(30)->Arg(300)->Iterations(3600);

}  // namespace
