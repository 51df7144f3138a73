#include "game/screens/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/store/kv_store.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/sdk_manager.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// Saved like the rest of the progress: 1 for true, a missing key reads as false, so a fresh
// installation plays with everything on.
constexpr std::string_view SoundOffKey = "IsSoundOff";
constexpr std::string_view MusicOffKey = "IsMusicOff";
constexpr std::string_view VibrateOffKey = "IsVibrateOff";
constexpr std::string_view VibrateRoutine = "SettingsVibrate";
constexpr std::string_view SoundVolumeKey = "SoundVolume";
constexpr std::string_view MusicVolumeKey = "MusicVolume";
constexpr int FullVolume = 100;

// A folder as people write it: "~" for the home folder.
std::string HomeShortened(const std::string& folder) {
    const char* home = std::getenv("HOME");
    const std::string_view prefix = home ? home : "";
    if (prefix.size() > 1 && folder.compare(0, prefix.size(), prefix) == 0 &&
        (folder.size() == prefix.size() || folder[prefix.size()] == '/'))
        return std::string("~").append(folder, prefix.size());
    return folder;
}

// A path has no spaces to wrap at: one too long for its line loses letters from its middle,
// behind "...", so both its start and the folder's own name stay readable.
void FitOnOneLine(engine::Text& text) {
    const engine::RectTransform* rect = text.Object().GetComponent<engine::RectTransform>();
    if (!rect || text.PreferredWidth() <= rect->Size().x) return;
    const std::string whole = text.GetText();
    // Cuts fall between whole UTF-8 characters.
    auto starts = [&whole](size_t i) { return i >= whole.size() || (static_cast<unsigned char>(whole[i]) & 0xC0) != 0x80; };
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        size_t head = (whole.size() - cut) / 2, tail = head + cut;
        while (head > 0 && !starts(head)) --head;
        while (!starts(tail)) ++tail;
        std::string shortened(whole, 0, head);
        shortened.append("...").append(whole, std::min(tail, whole.size()));
        text.SetText(shortened);
        if (text.PreferredWidth() <= rect->Size().x) return;
    }
}

bool ReadBool(std::string_view key) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) {
        MDebug::LogError("SettingsPanel: no save store is open; '" + std::string(key) + "' reads as not set: that feature stays on");
        return false;
    }
    return store->GetInt(key) == 1;
}

void WriteBool(std::string_view key, bool value) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) {
        MDebug::LogError("SettingsPanel: no save store is open; '" + std::string(key) + "' holds for this run only");
        return;
    }
    store->SetInt(key, value ? 1 : 0);
}

// A volume the player never set is full; one outside 0..100 (a damaged save) is brought back
// into it, and said so, rather than left to play too loud or not at all.
int ReadPercent(std::string_view key) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) {
        MDebug::LogError("SettingsPanel: no save store is open; '" + std::string(key) + "' reads as 100 %");
        return FullVolume;
    }
    const long long saved = store->GetInt(key, FullVolume);
    if (saved < 0 || saved > FullVolume) {
        const int kept = saved < 0 ? 0 : FullVolume;
        MDebug::LogError("SettingsPanel: the save's '" + std::string(key) + "' is " + std::to_string(saved) +
                         ", outside 0..100; it reads as " + std::to_string(kept));
        return kept;
    }
    return static_cast<int>(saved);
}

void WritePercent(std::string_view key, int percent) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) {
        MDebug::LogError("SettingsPanel: no save store is open; '" + std::string(key) + "' holds for this run only");
        return;
    }
    store->SetInt(key, percent);
}

int ClampPercent(int percent) { return percent < 0 ? 0 : percent > FullVolume ? FullVolume : percent; }

// A slider shows its percent in its "Value" text.
void ShowPercent(engine::Slider* slider) {
    if (!slider) return;
    if (auto* value = slider->Object().Find<engine::Text>("Value"))
        value->SetText(std::to_string(static_cast<int>(slider->GetValue())) + "%");
}

void ShowSavedPercent(const engine::Ref<engine::Slider>& slider, int percent) {
    if (engine::Slider* s = slider.Get()) {
        s->SetValueWithoutNotify(static_cast<float>(percent));
        ShowPercent(s);
    }
}

// The bridge keeps vibration off on a device without a vibrator, whatever the switch says.
void SetVibrate(SDKManager& sdk, bool off) { sdk.SetVibrateAvailable(!off && sdk.HasVibrator()); }

// A bridge made moments ago switches vibration back to what the device offers on its first
// frame, which comes before the timed routines of that frame: the switch is set again then.
engine::Routine SetVibrateAfterStart(engine::Ref<SDKManager> sdk, bool off) {
    co_await engine::WaitFrame{};
    if (SDKManager* bridge = sdk.Get()) SetVibrate(*bridge, off);
}

void ApplyVibrate(bool off) {
    SDKManager* sdk = SDKManager::GetInstance();
    if (!sdk) return;
    SetVibrate(*sdk, off);
    sdk->StopRoutine(VibrateRoutine);
    sdk->StartRoutine(SetVibrateAfterStart(engine::Ref<SDKManager>(sdk), off), std::string(VibrateRoutine));
}

// A switch reads "ON" or "OFF" on its own face, under its "Label".
void ShowState(engine::Toggle* toggle) {
    if (!toggle) return;
    if (auto* label = toggle->Object().Find<engine::Text>("Label")) label->SetText(toggle->IsOn() ? "ON" : "OFF");
}

void ShowSaved(const engine::Ref<engine::Toggle>& toggle, bool off) {
    if (engine::Toggle* t = toggle.Get()) {
        t->SetIsOnWithoutNotify(!off);
        ShowState(t);
    }
}

}  // namespace

bool SettingsPanel::GetIsSoundOff() { return ReadBool(SoundOffKey); }
void SettingsPanel::SetIsSoundOff(bool value) {
    PlayerSystem::IsSoundOff = value;
    WriteBool(SoundOffKey, value);
}

bool SettingsPanel::GetIsMusicOff() { return ReadBool(MusicOffKey); }
void SettingsPanel::SetIsMusicOff(bool value) {
    const bool was = PlayerSystem::IsMusicOff;
    PlayerSystem::IsMusicOff = value;
    WriteBool(MusicOffKey, value);
    // Music already playing fades out to a pause, or back in; later music follows the flag.
    if (was == value) return;
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        if (value)
            audio->BGMPause();
        else
            audio->BGMReplay();
    }
}

bool SettingsPanel::GetIsVibrateOff() { return ReadBool(VibrateOffKey); }
void SettingsPanel::SetIsVibrateOff(bool value) {
    WriteBool(VibrateOffKey, value);
    ApplyVibrate(value);
}

int SettingsPanel::GetSoundVolume() { return ReadPercent(SoundVolumeKey); }
void SettingsPanel::SetSoundVolume(int percent) {
    percent = ClampPercent(percent);
    WritePercent(SoundVolumeKey, percent);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->SetSoundVolume(percent / 100.0f);
}

int SettingsPanel::GetMusicVolume() { return ReadPercent(MusicVolumeKey); }
void SettingsPanel::SetMusicVolume(int percent) {
    percent = ClampPercent(percent);
    WritePercent(MusicVolumeKey, percent);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->SetMusicVolume(percent / 100.0f);
}

void SettingsPanel::ApplySavedSettings() {
    PlayerSystem::IsSoundOff = GetIsSoundOff();
    PlayerSystem::IsMusicOff = GetIsMusicOff();
    ApplyVibrate(GetIsVibrateOff());
    if (AudioManager* audio = AudioManager::GetInstance()) {
        audio->SetSoundVolume(GetSoundVolume() / 100.0f);
        audio->SetMusicVolume(GetMusicVolume() / 100.0f);
    }
}

void SettingsPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    soundToggle = FindControl<engine::Toggle>(self, "Sound/Toggle", ClassName);
    musicToggle = FindControl<engine::Toggle>(self, "Music/Toggle", ClassName);
    vibrateToggle = FindControl<engine::Toggle>(self, "Vibrate/Toggle", ClassName);
    closeButton = FindControl<ButtonEffect>(self, "CloseButton", ClassName);
    soundSlider = FindControl<engine::Slider>(self, "Sound/Volume", ClassName);
    saveFolder = FindControl<engine::Text>(self, "SaveFolder", ClassName);
    musicSlider = FindControl<engine::Slider>(self, "Music/Volume", ClassName);
    if (engine::Slider* slider = soundSlider.Get())
        slider->onValueChanged.AddListener(*this, [this](float percent) { OnSoundVolumeChanged(percent); });
    if (engine::Slider* slider = musicSlider.Get())
        slider->onValueChanged.AddListener(*this, [this](float percent) { OnMusicVolumeChanged(percent); });
    if (engine::Toggle* toggle = soundToggle.Get())
        toggle->onValueChanged.AddListener(*this, [this](bool isOn) { OnSoundChanged(isOn); });
    if (engine::Toggle* toggle = musicToggle.Get())
        toggle->onValueChanged.AddListener(*this, [this](bool isOn) { OnMusicChanged(isOn); });
    if (engine::Toggle* toggle = vibrateToggle.Get())
        toggle->onValueChanged.AddListener(*this, [this](bool isOn) { OnVibrateChanged(isOn); });
    if (ButtonEffect* button = closeButton.Get()) button->AddListener([this] { OnCloseClick(); }, true);
}

void SettingsPanel::OnShow(const PanelArgs&) {
    // From the save, not the toggles' last state: the save is what the game plays with.
    ShowSaved(soundToggle, GetIsSoundOff());
    ShowSaved(musicToggle, GetIsMusicOff());
    ShowSaved(vibrateToggle, GetIsVibrateOff());
    ShowSavedPercent(soundSlider, GetSoundVolume());
    ShowSavedPercent(musicSlider, GetMusicVolume());
    if (engine::Text* text = saveFolder.Get()) {
        const engine::KeyValueStore* store = engine::KeyValueStore::Current();
        text->SetText(store ? "Saves: " + HomeShortened(store->File().parent_path().string()) : std::string());
        FitOnOneLine(*text);
    }
}

void SettingsPanel::OnSoundChanged(bool isOn) {
    SetIsSoundOff(!isOn);
    ShowState(soundToggle.Get());
}
void SettingsPanel::OnMusicChanged(bool isOn) {
    SetIsMusicOff(!isOn);
    ShowState(musicToggle.Get());
}
void SettingsPanel::OnVibrateChanged(bool isOn) {
    SetIsVibrateOff(!isOn);
    ShowState(vibrateToggle.Get());
}
void SettingsPanel::OnSoundVolumeChanged(float percent) {
    SetSoundVolume(static_cast<int>(std::lround(percent)));
    ShowPercent(soundSlider.Get());
}
void SettingsPanel::OnMusicVolumeChanged(float percent) {
    SetMusicVolume(static_cast<int>(std::lround(percent)));
    ShowPercent(musicSlider.Get());
}
void SettingsPanel::OnCloseClick() { UIManager::ClosePanel<SettingsPanel>(); }

}  // namespace game
