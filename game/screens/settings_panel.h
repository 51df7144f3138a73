// game/screens/settings_panel.h — the settings dialog: three switches (sound effects, music,
// vibration), a volume slider beside each of the first two, and a close button. Each switch is
// saved at once, under "IsSoundOff", "IsMusicOff" and "IsVibrateOff" (1 = off; a missing key
// reads as on), and applied to what honours it: PlayerSystem::IsSoundOff and IsMusicOff,
// which the audio manager reads, and the platform bridge's vibration switch. The sliders run
// 0 to 100 % and are saved as whole percents under "SoundVolume" and "MusicVolume" (a missing
// key reads as 100), and the audio manager takes them as they move.
//
// A start of the game applies the saved settings with ApplySavedSettings(), after the save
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
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Text> saveFolder;  // where the save lives, for a player who backs it up
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<ButtonEffect> closeButton;

    // The saved switches (a toggle is on while its feature is on).
    static bool GetIsSoundOff();
    static void SetIsSoundOff(bool value);
    static bool GetIsMusicOff();
    static void SetIsMusicOff(bool value);
    static bool GetIsVibrateOff();
    static void SetIsVibrateOff(bool value);
    // The saved volumes, whole percents from 0 to 100.
    static int GetSoundVolume();
    static void SetSoundVolume(int percent);
    static int GetMusicVolume();
    static void SetMusicVolume(int percent);
    // Reads the three saved switches into the game state and the platform bridge, and the two
    // volumes into the audio manager.
    static void ApplySavedSettings();

    void OnSoundChanged(bool isOn);
    void OnMusicChanged(bool isOn);
    void OnVibrateChanged(bool isOn);
    void OnSoundVolumeChanged(float percent);
    void OnMusicVolumeChanged(float percent);
    void OnCloseClick();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
};

}  // namespace game
