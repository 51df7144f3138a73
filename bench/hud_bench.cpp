// How long the battle's HUD takes a frame while a fight goes on, and that such a frame
// allocates nothing: the distance reported every frame, a shot's magazine report every tenth
// (the pictures and the counter redrawn), the rocket ring running down.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "bench/alloc_counter.h"
#include "engine/register_engine.h"
#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/canvas.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/register_game.h"
#include "game/scenes/global.h"
#include "game/screens/game_panel.h"
#include "game/ui/ui_manager.h"

namespace {

using game::PlayerSystem;

void BM_HudFrame(benchmark::State& state) {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    // PlayerSystem keeps its state in statics, and the library may call this function several
    // times while it settles on an iteration count, so each call starts and ends with a reset.
    PlayerSystem::ResetForTests();
    // The process id keeps two runs at the same time apart; clearing the directory first drops a
    // save left by an earlier process with the same id.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("der-hud-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Everything in this block is destroyed before the directory is removed, the world first
        // and the store last.
        engine::KeyValueStore store(dir / "save.db");
        engine::Assets assets(DER_ASSETS_DIR);
        engine::Templates templates(assets);
        game::Conf::InitConfSettings();
        game::Global::ResetForTests();
        game::Global::InitSpritePacker();
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::SetWeaponLevel(203, 1);
        engine::World world;
        world.InstallSystem(std::make_unique<engine::NullRenderer>());
        world.SetScreenSize({540, 960});
        engine::SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<game::UIManager>();
        game::UIManager::ShowPanel<game::GamePanel>();
        // Looked up once, outside the measured lambda, so the lookup does not count towards a
        // frame.
        const game::WeaponReferencePtr smg = game::GlobalConfig::GetWeaponReference(203);
        PlayerSystem::AllDistance = 500;
        // Set before the call below, so whatever that call reaches reads a count of 1.
        PlayerSystem::RPGBulletCount = 1;
        PlayerSystem::OnSupplementRPGBullet();
        long long frame = 0;
        float distance = 500;
        bench::MeasureFrames(state, [&] {
            ++frame;
            // Falls by 0.1 a frame and jumps back to 500 after about 4990 frames, so every frame
            // reports a distance different from the last.
            distance = distance > 1 ? distance - 0.1f : 500;
            PlayerSystem::OnRefreshDistance(distance);
            if (frame % 10 == 0) {
                PlayerSystem::OnRefreshCurrentBulletCount(smg, 30);
                // PlayerSystem::OnRefreshRemainingBulletCount(120);
            }
            world.RunFrame(1.0 / 60.0);
        }, 60);
    }
    PlayerSystem::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
