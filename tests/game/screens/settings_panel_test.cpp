// The settings dialog from its shipped template, its switches pressed through pointer events
// at their screen positions: each switch reaches what honours it, and all three come back
// after a restart of the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/host/platform_host.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/global.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/settings_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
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
