// game/screens/settings_panel.h — the settings dialog: three switches (sound effects, music,
// vibration) and a close button. Each switch is saved at once, under "IsSoundOff",
// "IsMusicOff" and "IsVibrateOff" (1 = off; a missing key reads as on), and applied to what
// honours it: PlayerSystem::IsSoundOff and IsMusicOff, which the audio manager reads, and the
// platform bridge's vibration switch.
//
// A start of the game applies the saved switches with ApplySavedSettings(), after the save
// store is open and the platform bridge exists. Opened with UIManager::ShowPanel<SettingsPanel>()
// (no arguments). Template "Prefabs/UI/SettingsPanel".
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/controls.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class SettingsPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "SettingsPanel";

    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<ButtonEffect> closeButton;

    // The saved switches (a toggle is on while its feature is on).
    static bool GetIsSoundOff();
    static void SetIsSoundOff(bool value);
    static bool GetIsMusicOff();
    static void SetIsMusicOff(bool value);
    static bool GetIsVibrateOff();
    static void SetIsVibrateOff(bool value);
    // Reads the three saved switches into the game state and the platform bridge.
    static void ApplySavedSettings();

    void OnSoundChanged(bool isOn);
    void OnMusicChanged(bool isOn);
    void OnVibrateChanged(bool isOn);
    void OnCloseClick();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
};

}  // namespace game
