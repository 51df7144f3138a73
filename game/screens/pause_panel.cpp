/*
 * Freezes the battle under a small menu and offers the ways out of it. Showing the panel pauses
 * the world. Resume lifts the pause and closes the panel, while restart and main menu both go
 * through Leave, which also loads a scene. Nothing here lifts the pause merely because the panel
 * closes, so each way out has to do it itself.
 */
#include "game/screens/pause_panel.h"

#include <string>

#include "engine/input/input.h"
#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/define.h"
#include "game/core/player_system.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settlement_panel.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

namespace game {

bool PausePanel::BattleCanPause() {
    if (!PlayerSystem::IsStartGame || PlayerSystem::IsGameOver) return false;
    // Not once the rig is down (its death sequence and the result screen follow).
    UIManager* manager = UIManager::Current().Get();
    if (!manager) return false;
    // A result screen that was made earlier but is hidden now does not block the pause.
    if (engine::SceneObject* result = manager->Object().Find(SettlementPanel::ClassName))
        if (result->ActiveInHierarchy()) return false;
    return true;
}

void PausePanel::OnAwake() {
    // Without this the panel would stand still with the game it pauses, and OnUpdate could not
    // read the resume keys.
    RunWhilePaused();
    engine::SceneObject& self = t->Object();
    // A button missing from the template is skipped without a message; the others still work.
    auto listen = [&self](const char* path, auto action) {
        if (auto* button = self.Find<ButtonEffect>(path)) button->AddListener(action);
    };
    listen("Frame/ResumeButton", [this] { OnResumeClick(); });
    listen("Frame/SettingsButton", [this] { OnSettingsClick(); });
    listen("Frame/RestartButton", [this] { OnRestartClick(); });
    listen("Frame/MainMenuButton", [this] { OnMainMenuClick(); });
}

void PausePanel::OnShow(const PanelArgs&) { GetWorld().SetGamePaused(true); }

void PausePanel::OnUpdate() {
    // The settings over it take the keys while they are open.
    if (UIManager* manager = UIManager::Current().Get())
        if (engine::SceneObject* settings = manager->Object().Find(SettingsPanel::ClassName))
            if (settings->ActiveInHierarchy()) return;
    const engine::Input& input = GetWorld().GetSystem<engine::Input>();
    if (input.KeyDown(engine::Key::Escape) || input.KeyDown(engine::Key::P)) OnResumeClick();
}

void PausePanel::OnResumeClick() {
    GetWorld().SetGamePaused(false);
    UIManager::ClosePanel<PausePanel>();
}

void PausePanel::OnSettingsClick() { UIManager::ShowPanel<SettingsPanel>(); }

void PausePanel::Leave(const std::string& scene, bool keepChallenge) {
    // The pause is lifted before the load, so that the next scene does not begin frozen.
    GetWorld().SetGamePaused(false);
    UIManager::ClosePanel<PausePanel>();
    // The level is given up: nothing is paid, and the next battle starts afresh.
    if (!keepChallenge) PlayerSystem::SceneType = Define::SceneType::Normal;
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(scene);
}

void PausePanel::OnRestartClick() {
    // For a normal level the `true` below changes nothing: SceneType is left as it is, and a
    // challenge stays Special for its second try.
    const bool challenge = PlayerSystem::SceneType == Define::SceneType::Special;
    Leave(challenge ? std::to_string(PlayerSystem::CurrentSpecialLevel)
                    : std::to_string(PlayerSystem::GetReallyLevel(PlayerSystem::CurrentLevel)),
          true);
}

void PausePanel::OnMainMenuClick() { Leave(std::string(Define::Scene::Main), false); }

}  // namespace game
