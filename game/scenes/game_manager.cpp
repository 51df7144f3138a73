/*
 * Runs one battle from its set-up to its reported end. OnFirstFrame records the level, builds the
 * rig and pools, resets the battle state and fetches the spawn list, and OnFrame then stays idle
 * until PlayerSystem::IsStartGame is set. On the first battle Land sets that flag when the drop
 * ends; later battles open MainPanel instead and wait. PlayerSystem's static flags, events and
 * Target are shared with the rest of the game, so what OnCreated subscribes, OnDestroyed must take
 * back.
 */
#include "game/scenes/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/host/platform_host.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/config/client_data.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/game_panel.h"
#include "game/screens/main_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/settlement_panel.h"
#include "game/ui/ui_manager.h"
#include "game/world/zombie.h"
#include "game/world/zombie1_factory.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"

namespace game {
namespace {

// The first battle's rig falls from this height onto the road.
constexpr float DropHeight = 40;
constexpr float DropTime = 1.0f;
constexpr float SettleTime = 0.2f;
constexpr float CreationInterval = 1.0f;

// Both flags must be set; hiding the UI has no effect here unless IsPlayerConfig is on as well.
bool HudHidden() { return PlayerSystem::IsPlayerConfig && PlayerSystem::IsHideGameUIConfig; }

}  // namespace

void GameManager::OnCreated() {
    if (engine::SceneObject* canvas = GetWorld().Find("Canvas")) {
        // A canvas that already carries a UIManager keeps it, so there is never a second one added
        // here.
        if (!canvas->GetComponent<UIManager>()) canvas->AddComponent<UIManager>();
    } else {
        engine::Log::Error("GameManager: the battle scene has no \"Canvas\"; no screen can be shown");
    }
    // The events are static and outlive this scene's component, so each Subscribe needs its
    // matching Unsubscribe in OnDestroyed.
    PlayerSystem::EventRefreshWeapon.Subscribe(this, &GameManager::PlayerSystemEventRefreshWeapon);
    PlayerSystem::EventBattleOver.Subscribe(this, &GameManager::PlayerSystem_EventBattleOver);
    PlayerSystem::EventRevive.Subscribe(this, &GameManager::PlayerSystem_EventRevive);
    GetWorld().AddSummaryWriter(*this, [this](nlohmann::json& summary) { WriteSummary(summary); });
}

// The order of the tests matters: a rig at 0 hp in a started battle reads as "lost" even if
// IsGameOver is set. Before the start, hp is ignored.
const char* GameManager::State() const {
    const Player* rig = player.Get();
    if (rig && rig->GetCurrentHp() <= 0 && PlayerSystem::IsStartGame) return "lost";
    if (PlayerSystem::IsGameOver) return "won";
    return PlayerSystem::IsStartGame ? "running" : "waiting";
}

void GameManager::WriteSummary(nlohmann::json& summary) const {
    const Player* rig = player.Get();
    int alive = 0;
    // Adds 1 for each living zombie; empty references and zombies at 0 hp or less add nothing.
    for (const auto& zombie : ZombieSystem::AllZombies) alive += zombie && zombie->GetCurrentHp() > 0;
    summary["level"] = playedLevel;
    summary["state"] = State();
    summary["kills"] = PlayerSystem::KillTotalCount;
    summary["hp"] = rig ? rig->GetCurrentHp() : 0;
    // From whatever the player is in: the rig on foot, the car while driving.
    const engine::Transform* at = PlayerSystem::Target ? PlayerSystem::Target.Get() : (rig ? &rig->GetTransform() : nullptr);
    // With AllDistance 500 and the player at z 120 this gives 380; at z 510 the difference is -10
    // and is reported as 0.
    summary["distance_left"] = at ? std::max(0.0f, PlayerSystem::AllDistance - at->Position().z) : 0.0f;
    // Across the road, from its middle (negative to the left): where steering has taken the player.
    summary["across"] = at ? at->Position().x : 0.0f;
    summary["zombies_alive"] = alive;
    // Driving comes first, so a gun still held by the rig is not reported; with no rig or no
    // weapon the text is empty.
    summary["weapon"] = PlayerSystem::IsDriveCar                  ? std::string("Car")
                        : rig && rig->CurrentWeapon() ? rig->CurrentWeapon()->Model
                                                      : std::string();
    summary["shots"] = rig ? rig->Shots() : 0;
}

void GameManager::OnDestroyed() {
    PlayerSystem::EventRefreshWeapon.Unsubscribe(this, &GameManager::PlayerSystemEventRefreshWeapon);
    PlayerSystem::EventBattleOver.Unsubscribe(this, &GameManager::PlayerSystem_EventBattleOver);
    PlayerSystem::EventRevive.Unsubscribe(this, &GameManager::PlayerSystem_EventRevive);
}

void GameManager::PlayerSystem_EventBattleOver(bool won) {
    // Under the number the battle started with, so a challenge's events match (start_level-1 …).
    SDKManager::GetInstance()->SetAnalytics((won ? "finish_level" : "death_level") + std::to_string(playedLevel));
    UIManager::ShowPanel<SettlementPanel>(won);
}

void GameManager::PlayerSystem_EventRevive() {
    SDKManager::GetInstance()->SetAnalytics("revive_level" + std::to_string(playedLevel));
}

// Whoever raises the event decides what counts as the player's position from now on, which
// WriteSummary and the music's distance check then read.
void GameManager::PlayerSystemEventRefreshWeapon(engine::Transform* transform) {
    PlayerSystem::Target = engine::Ref<engine::Transform>(transform);
}

void GameManager::OnFirstFrame() {
    // The flag is set before the load so that the next battle scene passes this test instead of
    // going back to the title again. Returning here leaves this scene without a rig, pools or
    // spawn list.
    if (!PlayerSystem::IsBackToMainScene) {
        // A battle opened before the title scene ran: the start-up belongs to the title scene.
        PlayerSystem::IsBackToMainScene = true;
        if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(Define::Scene::Main);
        return;
    }
    // Set before the first event is sent, because the start, finish, death and revive names are
    // all built from it.
    playedLevel = PlayerSystem::SceneType == Define::SceneType::Special ? PlayerSystem::CurrentSpecialLevel
                                                                        : PlayerSystem::CurrentLevel;
    // Under the same number as its finish: a challenge starts as start_level-1, not as the level it
    // was offered at.
    SDKManager::GetInstance()->SetAnalytics("start_level" + std::to_string(playedLevel));
    CreatePlayer();
    CreateObjectPools();
    PlayerSystem::ResetBattle();
    // A special scene looks its spawn list up under -1, whichever challenge is played; a normal
    // one uses the level number after GetReallyLevel has mapped it.
    zombies = PlayerSystem::SceneType == Define::SceneType::Special
                  ? ClientData::GetZombies(-1)
                  : ClientData::GetZombies(PlayerSystem::GetReallyLevel(PlayerSystem::CurrentLevel));
    // The HUD is shown and closed at once, so it is not left open while the battle waits. On the
    // first battle Land shows it again after the drop.
    if (!HudHidden()) UIManager::ShowPanel<GamePanel>();
    UIManager::ClosePanel<GamePanel>();
    // Skipped on the first battle, where the end of the drop starts play and no menu is needed.
    if (PlayerSystem::IsPlayedCgAnimation) UIManager::ShowPanel<MainPanel>();
}

void GameManager::CreatePlayer() {
    // Holds back OnFrame, and with it all zombie creation, until the battle really starts.
    PlayerSystem::IsStartGame = false;
    engine::World& world = GetWorld();
    engine::SceneObject* rig = engine::InstantiateResource(world, "Prefabs/Models/Player");
    if (!rig) {
        engine::Log::Error("GameManager: no template at 'Prefabs/Models/Player'; the rig is a bare object");
        rig = world.CreateObject("Player");
    }
    rig->SetName("Player");
    Player* made = rig->GetComponent<Player>();
    // A Player component that came with the template is kept; one is added only when the object
    // has none, as with the bare fallback object.
    player = engine::Ref<Player>(made ? made : rig->AddComponent<Player>());
    // Distance and steering are measured from Target, so it must point at this battle's rig and
    // not at one from an earlier scene.
    PlayerSystem::Target = engine::Ref<engine::Transform>(&rig->GetTransform());
    engine::Transform& t = rig->GetTransform();
    if (PlayerSystem::IsPlayedCgAnimation) {
        t.SetPosition({0, 0, 0});
        return;
    }
    // The first battle: the rig drops from the helicopter onto the road.
    t.SetPosition({0, DropHeight, 0});
    // The fall overshoots the road by 1 and is then eased back up: y goes from 40 to -1 in 1
    // second, then to 0 in 0.2 seconds, so play starts after about 1.2 seconds. The rig may be
    // gone when a step completes, so each callback checks the reference first.
    engine::tween::Move(t, {0, -1, 0}, DropTime).SetOwner(*this).OnComplete([this] {
        if (!player) return;
        engine::tween::Move(player->GetTransform(), {0, 0, 0}, SettleTime).SetOwner(*this).OnComplete([this] { Land(); });
    });
}

void GameManager::Land() {
    if (!player) return;
    player->GetTransform().SetPosition({0, 0, 0});
    // Once this is set, CreatePlayer puts the rig straight on the road in later battles and the
    // title scene skips its helicopter flight.
    PlayerSystem::SetIsPlayedCgAnimation(true);
    PlayerSystem::IsStartGame = true;
    if (!HudHidden()) UIManager::ShowPanel<GamePanel>();
}

void GameManager::CreateObjectPools() { ZombieSpawning::CreateObjectPools(GetWorld()); }

void GameManager::OnFrame(float deltaSeconds) {
    if (!PlayerSystem::IsStartGame) return;
    if (!isCreateGuideZombie && !PlayerSystem::IsCompleteGuide) {
        // Set before the attempt, so the guide zombie is tried once per scene even when its row or
        // factory is missing.
        isCreateGuideZombie = true;
        CreateGuideZombie();
    }
    time += deltaSeconds;
    if (time > CreationInterval) {
        // The timer restarts from 0 and drops the excess. With frames of 0.3 seconds it reaches
        // 1.2 before passing 1.0, so zombies are then looked for every 1.2 seconds.
        time = 0;
        CreateZombies();
    }
}

void GameManager::CreateGuideZombie() {
    ZombieReferencePtr row = GlobalConfig::GetGuideZombieReference();
    Zombie1Factory* factory = Zombie1Factory::Instance.Get();
    // Without a config row or a live factory there is no guide zombie, and the battle carries on.
    if (!row || !factory) return;
    // The tutorial zombie is a shambler whatever its row says.
    if (Zombie* zombie = factory->CreateZombie1(player.Get(), {static_cast<float>(row->X), 0, static_cast<float>(row->Z)}, row))
        ZombieSystem::Add(*zombie);
}

void GameManager::CreateZombies() { ZombieSpawning::CreateZombies(zombies, player.Get()); }

void GameManager::OnApplicationPaused(bool paused) {
    // The window put away or the phone's app sent to the background: the battle waits paused.
    if (paused) {
        // An already paused game gets no second panel. Coming back does not close the panel, so
        // the player resumes by hand.
        if (!GetWorld().GamePaused() && PausePanel::BattleCanPause()) UIManager::ShowPanel<PausePanel>();
        return;
    }
    if (engine::PlatformHost* host = engine::PlatformHost::Current()) host->ActivateAppEvents();
}

}  // namespace game
