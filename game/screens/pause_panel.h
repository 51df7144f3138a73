// game/screens/pause_panel.h — the battle paused: showing it pauses the game (World::SetGamePaused:
// the battle's clock stands still), RESUME (or Escape or P again) goes on exactly where it stood,
// SETTINGS opens the settings over it, RESTART LEVEL and MAIN MENU give the level up and leave
// (nothing is paid; the battle's own saves stand). Template "Prefabs/UI/PausePanel".
#pragma once

#include <string>

#include "game/ui/ui_panel_behaviour.h"

namespace game {

class PausePanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "PausePanel";

    // True while a battle is under way that can be paused: started, not over, the rig alive.
    static bool BattleCanPause();

    void OnResumeClick();
    void OnSettingsClick();
    void OnRestartClick();
    void OnMainMenuClick();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    // Runs while the game is paused: Escape or P resumes.
    void OnUpdate() override;

private:
    // Gives the level up and loads `scene`; a challenge restarted stays a challenge.
    void Leave(const std::string& scene, bool keepChallenge);
};

}  // namespace game
