// bench/battle_run.h — the real battle of level 20 at its busiest, set up as the battle
// benchmarks play it (bench/battle_bench.cpp tells how) and shared with the test that its
// steady frames allocate nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/runtime.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/rect_transform.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

namespace bench {

using engine::PointerEvent;
using game::PlayerSystem;

inline constexpr double FrameSeconds = 1.0 / 60.0;
inline constexpr int BusyLevel = 20;
inline constexpr float HoldZ = 170;
inline constexpr int SmgID = 203;
inline constexpr int ZombieHp = 1'000'000'000;
inline constexpr int BornRange = 1000;
inline constexpr int FireFinger = 1;
inline constexpr int TapFinger = 2;
// As the autopilot: the fire finger down ten frames, lifted for one.
inline constexpr int FireCycleFrames = 11;
// Frames the battle runs before it is measured: the runners reach the rig, the reloads start.
inline constexpr int SettleFrames = 300;
// Frames of the busy battle before its logic is measured.
inline constexpr int WarmFrames = 600;

inline int ZombiesAlive() {
    int alive = 0;
    for (const auto& zombie : game::ZombieSystem::AllZombies) alive += zombie && zombie->GetCurrentHp() > 0;
    return alive;
}

// A battle scene with its save store, set up as a player who has played a while would have it.
class BattleRun {
public:
    // `renderer` goes into the world before the scene is loaded: the null one, or the GL one.
    BattleRun(int level, std::unique_ptr<engine::Renderer> renderer) {
        app::RegisterAllComponents();
        PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
        store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        PlayerSystem::InitGameData();
        PlayerSystem::CurrentLevel = level;
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::IsCanGuideShoot = true;
        PlayerSystem::IsCanGuideMove = true;
        PlayerSystem::IsCanShoot = true;
        PlayerSystem::SetIsPlayedCgAnimation(true);
        world.SetScreenSize({540, 960});
        world.InstallSystem(std::move(renderer));
        if (!scenes.LoadSceneNow(std::to_string(level))) error = "scene \"" + std::to_string(level) + "\" did not load";
    }
    ~BattleRun() {
        scenes.LoadSceneNow("Showcase");
        game::ZombieSystem::ClearLists();
        PlayerSystem::ResetForTests();
        store.reset();
        std::filesystem::remove_all(dataDir);
    }

    engine::World& World() { return world; }
    int Shots() const { return rig ? rig->Shots() : 0; }
    const std::string& Error() const { return error; }

    // Presses the main menu's Play as a finger would; false (and Error says why) when the
    // battle has not started within ten seconds.
    bool PressPlay() {
        engine::Input& input = world.GetSystem<engine::Input>();
        for (int frame = 0; frame < 600 && !PlayerSystem::IsStartGame; ++frame) {
            if (frame == 30) {
                engine::SceneObject* play = world.Find("Canvas/MainPanel/PlayButton");
                auto* rect = play ? play->GetComponent<engine::RectTransform>() : nullptr;
                if (!rect || !play->ActiveInHierarchy()) {
                    error = "the main menu's Play button is not on screen";
                    return false;
                }
                const auto corners = rect->WorldCorners();
                tapAt = glm::vec2(corners[0] + corners[2]) / 2.0f;
                input.InjectPointer(PointerEvent::Kind::Down, TapFinger, tapAt);
            }
            if (frame == 31) input.InjectPointer(PointerEvent::Kind::Up, TapFinger, tapAt);
            world.RunFrame(FrameSeconds);
        }
        if (!PlayerSystem::IsStartGame) error = "the battle did not start after Play was pressed";
        return PlayerSystem::IsStartGame;
    }

    // The busy battle described at the top of this file; false (and Error says why) if it
    // could not be reached.
    bool MakeBusy() {
        PlayerSystem::SetIsPlayerConfig(true);
        PlayerSystem::SetIsZombieHpConfig(true);
        PlayerSystem::SetZombieHpConfig(ZombieHp);
        PlayerSystem::SetIsZombieBornRangeConfig(true);
        PlayerSystem::SetZombieBornRangeConfig(BornRange);
        // Level 20 offers a challenge on the menu; it has been played, so Play is free to press.
        PlayerSystem::SetIsCurrentChallengeLevelCompleted(true);
        if (!PressPlay()) return false;
        rig = world.Find<game::Player>("Player");
        if (!rig) {
            error = "the battle has no rig \"Player\"";
            return false;
        }
        PlayerSystem::IsInvincible = true;
        PlayerSystem::OnChangeWeapon(SmgID, false, true, 1);
        HoldRig();
        for (int i = 0; i < SettleFrames; ++i) BusyFrame();
        auto carried = PlayerSystem::Weapons.find(SmgID);
        if (carried == PlayerSystem::Weapons.end()) {
            error = "the SMG handed over is not carried";
            return false;
        }
        if (game::ZombieSystem::AllZombies.empty()) {
            error = "no zombie was created";
            return false;
        }
        engine::SceneObject* hud = world.Find("Canvas/GamePanel");
        if (!hud || !hud->ActiveInHierarchy()) {
            error = "the HUD \"Canvas/GamePanel\" is not up";
            return false;
        }
        return true;
    }

    // One frame of the busy battle: the fire finger's cycle, the rig put back, the frame run.
    void BusyFrame() {
        engine::Input& input = world.GetSystem<engine::Input>();
        const glm::vec2 fireAt(540 * 0.75f, 960 * 0.35f);
        if (fireFrame % FireCycleFrames == 0) input.InjectPointer(PointerEvent::Kind::Down, FireFinger, fireAt);
        if (fireFrame % FireCycleFrames == FireCycleFrames - 1) input.InjectPointer(PointerEvent::Kind::Up, FireFinger, fireAt);
        ++fireFrame;
        // A reserve that never runs dry, as if an ammunition box were picked up now and then.
        auto carried = PlayerSystem::Weapons.find(SmgID);
        if (carried != PlayerSystem::Weapons.end()) carried->second.RemainingBulletCount = 1000;
        HoldRig();
        world.RunFrame(FrameSeconds);
    }

private:
    void HoldRig() {
        engine::Transform& t = rig->GetTransform();
        t.SetPosition({t.Position().x, t.Position().y, HoldZ});
    }

    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-battle-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world{BusyLevel};
    engine::SceneManager scenes{world, assets, templates};
    std::string error;
    game::Player* rig = nullptr;
    glm::vec2 tapAt{0};
    long long fireFrame = 0;
};

}  // namespace bench
