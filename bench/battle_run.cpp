/*
 * Drives a real battle scene through simulated input and fixed-length frames until it is under
 * steady fire. The constructor prepares a fresh save and loads the scene, MakeBusy starts the
 * battle and lets it settle, and each BusyFrame then advances it by one frame. Failures are kept
 * as text in the error member, not thrown, so a caller checks it after construction and again when
 * MakeBusy returns false. Player state and the zombie list are static, shared by the whole
 * process, which is why they are reset at both ends of a run.
 */
#include "bench/battle_run.h"

#include <unistd.h>

#include "app/runtime.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/config/client_weapon.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

namespace bench {
namespace {

using engine::PointerEvent;
using game::PlayerSystem;

constexpr float HoldZ = 170;
constexpr int SmgID = 203;
constexpr int ZombieHp = 1'000'000'000;
constexpr int BornRange = 1000;
constexpr int FireFinger = 1;
constexpr int TapFinger = 2;
// As the autopilot: the fire finger down ten frames, lifted for one.
constexpr int FireCycleFrames = 11;
// Frames the battle runs before it is measured: the runners reach the rig, the reloads start.
constexpr int SettleFrames = 300;

}  // namespace

int ZombiesAlive() {
    int alive = 0;
    // Null entries and zombies at zero health stay out of the count, so it can be lower than the
    // size of the list.
    for (const auto& zombie : game::ZombieSystem::AllZombies) alive += zombie && zombie->GetCurrentHp() > 0;
    return alive;
}

BattleRun::BattleRun(int level, std::unique_ptr<engine::Renderer> renderer)
    : dataDir(std::filesystem::temp_directory_path() / ("der-battle-bench-" + std::to_string(::getpid()))) {
    app::RegisterAllComponents();
    PlayerSystem::ResetForTests();
    // Files left in this directory would otherwise be opened as the save, so it is emptied before
    // the store is created.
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
    // The world takes ownership of the renderer, and has it and the screen size before the scene
    // loads.
    world.InstallSystem(std::move(renderer));
    if (!scenes.LoadSceneNow(std::to_string(level))) error = "scene \"" + std::to_string(level) + "\" did not load";
}

// The order matters: the battle scene is replaced while the store is still open, and the store is
// closed before its directory is deleted.
BattleRun::~BattleRun() {
    scenes.LoadSceneNow("Showcase");
    game::ZombieSystem::ClearLists();
    PlayerSystem::ResetForTests();
    store.reset();
    std::filesystem::remove_all(dataDir);
}

int BattleRun::Shots() const { return rig ? rig->Shots() : 0; }

bool BattleRun::PressPlay() {
    engine::Input& input = world.GetSystem<engine::Input>();
    // Gives up after 600 frames of 1/60 second; if the battle has already started, no frame runs
    // and the result is true.
    for (int frame = 0; frame < 600 && !PlayerSystem::IsStartGame; ++frame) {
        // The menu gets 30 frames, half a second, before the button is looked up.
        if (frame == 30) {
            engine::SceneObject* play = world.Find("Canvas/MainPanel/PlayButton");
            auto* rect = play ? play->GetComponent<engine::RectTransform>() : nullptr;
            if (!rect || !play->ActiveInHierarchy()) {
                error = "the main menu's Play button is not on screen";
                return false;
            }
            const auto corners = rect->WorldCorners();
            // Corners 0 and 2 are diagonally opposite, so their average is the button's centre.
            tapAt = glm::vec2(corners[0] + corners[2]) / 2.0f;
            input.InjectPointer(PointerEvent::Kind::Down, TapFinger, tapAt);
        }
        // The finger lifts one frame later at the same point, so the game sees a tap and not a
        // drag.
        if (frame == 31) input.InjectPointer(PointerEvent::Kind::Up, TapFinger, tapAt);
        world.RunFrame(FrameSeconds);
    }
    if (!PlayerSystem::IsStartGame) error = "the battle did not start after Play was pressed";
    return PlayerSystem::IsStartGame;
}

// The overrides are set before Play is pressed, so they are in place when the battle starts. The
// very high health keeps the horde from thinning out under fire.
bool BattleRun::MakeBusy() {
    PlayerSystem::SetIsPlayerConfig(true);
    PlayerSystem::SetIsZombieHpConfig(true);
    PlayerSystem::SetZombieHpConfig(ZombieHp);
    PlayerSystem::SetIsZombieBornRangeConfig(true);
    PlayerSystem::SetZombieBornRangeConfig(BornRange);
    // Level 20 offers a challenge on the menu; it has been played, so Play is free to press.
    PlayerSystem::SetIsCurrentChallengeLevelCompleted(true);
    if (!PressPlay()) return false;
    // BusyFrame and HoldRig use this pointer unchecked, so neither may run before it is found.
    rig = world.Find<game::Player>("Player");
    if (!rig) {
        error = "the battle has no rig \"Player\"";
        return false;
    }
    PlayerSystem::IsInvincible = true;
    PlayerSystem::OnChangeWeapon(SmgID, false, true, 1);
    HoldRig();
    // The fire cycle is not restarted afterwards: 300 frames are 27 cycles of 11 and 3 frames
    // more, and the caller's first frame carries on from there.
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

void BattleRun::BusyFrame() {
    engine::Input& input = world.GetSystem<engine::Input>();
    const glm::vec2 fireAt(540 * 0.75f, 960 * 0.35f);
    if (fireFrame % FireCycleFrames == 0) input.InjectPointer(PointerEvent::Kind::Down, FireFinger, fireAt);
    // With a cycle of 11, the finger goes down at frames 0, 11 and 22 and up at 10 and 21. Input
    // is injected before the world runs, so the same frame sees it.
    if (fireFrame % FireCycleFrames == FireCycleFrames - 1) input.InjectPointer(PointerEvent::Kind::Up, FireFinger, fireAt);
    ++fireFrame;
    // A reserve that never runs dry, as if an ammunition box were picked up now and then.
    auto carried = PlayerSystem::Weapons.find(SmgID);
    if (carried != PlayerSystem::Weapons.end()) carried->second.RemainingBulletCount = 1000;
    HoldRig();
    world.RunFrame(FrameSeconds);
}

// Only z is overwritten, so movement in x and y is kept. It runs before each frame, undoing any
// advance the previous one made.
void BattleRun::HoldRig() {
    engine::Transform& t = rig->GetTransform();
    t.SetPosition({t.Position().x, t.Position().y, HoldZ});
}

}  // namespace bench
