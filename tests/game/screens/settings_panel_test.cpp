// The settings dialog from its shipped template, its switches pressed and its sliders dragged
// through pointer events at their screen positions: each switch and volume reaches what
// honours it, and all of them come back after a restart of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio_support.h"
#include "engine/host/platform_host.h"
#include "engine/store/kv_store.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/scenes/global.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/settings_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::AudioManager;
using game::PlayerSystem;
using game::SDKManager;
using game::SettingsPanel;
using game::UIManager;

namespace {

// A phone with a vibrator, so the bridge's switch shows what the settings asked for.
class PhoneHost final : public engine::PlatformHost {
public:
    void CallActivity(const std::string&, const std::string&) override {}
    void InitAnalytics() override {}
    void ActivateAppEvents() override {}
    void LogAppEvent(const std::string&) override {}
    void LogDesignEvent(const std::string&, double) override {}
    bool HasVibrator() override { return true; }
    void Vibrate(long long) override {}
    void VibrateDefault() override {}
    void CancelVibration() override {}
};

class SettingsPanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::PlatformHost::SetCurrent(&host);
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        engine::PlatformHost::SetCurrent(nullptr);
        GameFixture::TearDown();
    }
    void NewWorld() {
        world = std::make_unique<engine::World>(1);
        MakeCanvas();
    }
    SettingsPanel& Show() {
        SettingsPanel* panel = UIManager::ShowPanel<SettingsPanel>();
        EXPECT_NE(panel, nullptr);
        Frames(1);
        return *panel;
    }
    void Press(SettingsPanel& panel, const std::string& path) {
        auto corners = panel.Object().Find(path)->GetComponent<engine::RectTransform>()->WorldCorners();
        const glm::vec2 at = glm::vec2(corners[0] + corners[2]) / 2.0f;
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(30);
    }
    // A finger put down at `from` and moved to `to`, shares of the slider's width.
    void Drag(SettingsPanel& panel, const std::string& path, float from, float to) {
        auto corners = panel.Object().Find(path)->GetComponent<engine::RectTransform>()->WorldCorners();
        auto at = [&](float share) {
            return glm::vec2(corners[0].x + (corners[2].x - corners[0].x) * share, (corners[0].y + corners[2].y) / 2);
        };
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at(from));
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            input.InjectPointer(PointerEvent::Kind::Move, 0, at(from + (to - from) * step / 4.0f));
            Frames(1);
        }
        input.InjectPointer(PointerEvent::Kind::Up, 0, at(to));
        Frames(1);
    }
    // The slider's value and the percent written beside it.
    static std::string Level(SettingsPanel& panel, const char* row) {
        auto* slider = panel.Object().Find<engine::Slider>(std::string(row) + "/Volume");
        const std::string shown = panel.Object().Find<engine::Text>(std::string(row) + "/Volume/Value")->GetText();
        return std::to_string(static_cast<int>(slider->GetValue())) + " " + shown;
    }
    // "ON"/"OFF" on each switch's face, and whether it is on.
    static std::string Face(SettingsPanel& panel, const char* row) {
        auto* toggle = panel.Object().Find<engine::Toggle>(std::string(row) + "/Toggle");
        const std::string label = panel.Object().Find<engine::Text>(std::string(row) + "/Toggle/Label")->GetText();
        return std::string(toggle->IsOn() ? "on" : "off") + " " + label;
    }

    PhoneHost host;
};

}  // namespace

TEST_F(SettingsPanelTest, SwitchesReachTheGameAndComeBackAfterARestart) {
    SettingsPanel& panel = Show();
    EXPECT_EQ(Face(panel, "Sound"), "on ON");
    EXPECT_EQ(Face(panel, "Music"), "on ON");
    EXPECT_EQ(Face(panel, "Vibrate"), "on ON");
    Press(panel, "Sound/Toggle");
    Press(panel, "Vibrate/Toggle");
    EXPECT_TRUE(PlayerSystem::IsSoundOff);
    EXPECT_FALSE(PlayerSystem::IsMusicOff);
    ASSERT_NE(SDKManager::Instance, nullptr);
    EXPECT_FALSE(SDKManager::Instance->GetVibrateAvailable());
    EXPECT_EQ(Face(panel, "Sound"), "off OFF");
    EXPECT_EQ(Face(panel, "Vibrate"), "off OFF");

    // A new start: a fresh process state, the save reopened, a new scene.
    PlayerSystem::ResetForTests();
    OpenStore();
    NewWorld();
    SettingsPanel::ApplySavedSettings();
    EXPECT_TRUE(PlayerSystem::IsSoundOff);
    EXPECT_FALSE(PlayerSystem::IsMusicOff);
    EXPECT_FALSE(SDKManager::GetInstance()->GetVibrateAvailable());
    SettingsPanel& again = Show();
    EXPECT_EQ(Face(again, "Sound"), "off OFF");
    EXPECT_EQ(Face(again, "Music"), "on ON");
    EXPECT_EQ(Face(again, "Vibrate"), "off OFF");

    // Switched the other way, and once more through a restart.
    Press(again, "Sound/Toggle");
    Press(again, "Music/Toggle");
    Press(again, "Vibrate/Toggle");
    PlayerSystem::ResetForTests();
    OpenStore();
    NewWorld();
    SettingsPanel::ApplySavedSettings();
    EXPECT_FALSE(PlayerSystem::IsSoundOff);
    EXPECT_TRUE(PlayerSystem::IsMusicOff);
    EXPECT_TRUE(SDKManager::GetInstance()->GetVibrateAvailable());
}

TEST_F(SettingsPanelTest, TheCloseButtonHidesTheDialog) {
    SettingsPanel& panel = Show();
    Press(panel, "CloseButton");
    EXPECT_FALSE(panel.Object().ActiveSelf());
}

// Dragged by a finger, each slider saves a whole percent and the mixer plays at it from the
// next frame; both come back after a restart, and the switches stay as they were.
TEST_F(SettingsPanelTest, VolumeSlidersSaveAndApplyAtOnce) {
    auto journal = std::make_shared<testing_support::VoiceJournal>();
    world->GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<testing_support::RecordingBackend>(journal));
    AudioManager& audio = *AudioManager::GetInstance();
    audio.BGMChange("MenuTheme");
    audio.SoundPlay("DriveCar", true);
    Frames(62);
    SettingsPanel& panel = Show();
    EXPECT_EQ(Level(panel, "Sound"), "100 100%") << "full when never set";
    EXPECT_EQ(Level(panel, "Music"), "100 100%");

    Drag(panel, "Sound/Volume", 0.9f, 0.25f);
    Drag(panel, "Music/Volume", 0.9f, 0.6f);
    EXPECT_EQ(Level(panel, "Sound"), "25 25%");
    EXPECT_EQ(Level(panel, "Music"), "60 60%");
    EXPECT_EQ(SettingsPanel::GetSoundVolume(), 25);
    EXPECT_EQ(SettingsPanel::GetMusicVolume(), 60);
    EXPECT_FLOAT_EQ(journal->voices.at(1).volume, 0.25f) << journal->voices.at(1).clip;
    EXPECT_FLOAT_EQ(journal->voices.at(0).volume, 0.6f) << journal->voices.at(0).clip;
    EXPECT_EQ(Face(panel, "Sound"), "on ON") << "a slider leaves its switch alone";
    EXPECT_EQ(Face(panel, "Music"), "on ON");
    EXPECT_FALSE(PlayerSystem::IsSoundOff);
    EXPECT_FALSE(PlayerSystem::IsMusicOff);

    // Past either end of the bar: the ends.
    Drag(panel, "Music/Volume", 0.5f, -0.3f);
    EXPECT_EQ(Level(panel, "Music"), "0 0%");
    EXPECT_FLOAT_EQ(journal->voices.at(0).volume, 0.0f);

    PlayerSystem::ResetForTests();
    OpenStore();
    NewWorld();
    SettingsPanel::ApplySavedSettings();
    ASSERT_NE(AudioManager::Instance.Get(), nullptr);
    EXPECT_FLOAT_EQ(AudioManager::Instance->GetSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->GetMusicVolume(), 0.0f);
    SettingsPanel& again = Show();
    EXPECT_EQ(Level(again, "Sound"), "25 25%");
    EXPECT_EQ(Level(again, "Music"), "0 0%");
    Drag(again, "Sound/Volume", 0.3f, 1.4f);
    EXPECT_EQ(SettingsPanel::GetSoundVolume(), 100);
}

// A damaged save's volume is brought back into 0..100, not played too loud or dropped.
TEST_F(SettingsPanelTest, AVolumeOutsideItsRangeInTheSaveReadsAsTheNearestEnd) {
    struct Case {
        long long saved;
        int reads;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{42, 42}, Case{100, 100}, Case{250, 100}}) {
        engine::KeyValueStore::Current()->SetInt("MusicVolume", c.saved);
        EXPECT_EQ(SettingsPanel::GetMusicVolume(), c.reads) << c.saved;
    }
    SettingsPanel::ApplySavedSettings();
    EXPECT_FLOAT_EQ(AudioManager::Instance->GetMusicVolume(), 1.0f);
    EXPECT_EQ(engine::KeyValueStore::Current()->GetInt("MusicVolume"), 250) << "the save is left as it was";
}

TEST_F(SettingsPanelTest, TheScreenSaysWhereTheSaveLives) {
    SettingsPanel& panel = Show();
    auto* text = panel.Object().Find<engine::Text>("SaveFolder");
    ASSERT_NE(text, nullptr);
    // Whole where it fits its line, else its middle cut out behind "...".
    const std::string whole = "Saves: " + dataDir.string(), shown = text->GetText();
    const size_t dots = shown.find("...");
    if (dots == std::string::npos) {
        EXPECT_EQ(shown, whole);
    } else {
        const size_t tail = shown.size() - dots - 3;
        EXPECT_EQ(shown.substr(0, dots), whole.substr(0, dots));
        EXPECT_EQ(shown.substr(dots + 3), whole.substr(whole.size() - tail));
        EXPECT_GT(dots, 10u) << shown;
        EXPECT_GT(tail, 10u) << shown;
    }
}
