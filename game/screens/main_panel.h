// game/screens/main_panel.h — the main menu, shown over the waiting battle once the intro has
// been played. It shows the level and the coins, and offers Play (which starts the battle under
// it), the armory, the daily missions, the settings, the free bonus gun on every fifth level,
// and, through its own checks when shown, the challenge offer and the armory tutorial. Level 1
// starts at once; a challenge scene starts by itself after half a second.
//
// It also holds the hidden test screen "GMConfigs": a switch per tuning override with its
// value, shown only when the template sets isOpenGmTools (or the command line's --test-screen,
// ForceGmTools). On desktop, Escape closes the panel on top of it, or asks before leaving the
// game when the menu itself is on top. Template "Prefabs/UI/MainPanel"; a mark of the stage
// strip is "Prefabs/UI/Mission".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/tuning_override.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class MainPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "MainPanel";
    static constexpr const char* MissionTemplate = "Prefabs/UI/Mission";
    // Seconds before a challenge scene starts by itself.
    static constexpr float ChallengeStartDelay = 0.5f;
    // The test screen for this run whatever the template says (--test-screen).
    static inline bool ForceGmTools = false;

    engine::Ref<engine::Text> stage;
    engine::Ref<engine::Text> coin;
    engine::Ref<engine::SceneObject> stageProgress;
    engine::Ref<engine::Transform> stages;
    engine::Ref<engine::Transform> currentLevel;
    engine::Ref<engine::Transform> lastLevel;
    engine::Ref<engine::Image> start;
    engine::Ref<engine::Image> end;
    engine::Ref<engine::SceneObject> gmConfigs;
    engine::Ref<engine::Button> playButton;
    engine::Ref<ButtonEffect> bounsGunButton;
    engine::Ref<ButtonEffect> storeButton;
    engine::Ref<engine::Image> redPointImage;
    engine::Ref<ButtonEffect> stageButton;
    engine::Ref<ButtonEffect> missionButton;
    engine::Ref<ButtonEffect> settingsButton;
    // Whether the template shows the test screen: its "GMConfigs" is active there.
    bool isOpenGmTools = false;

    // The test screen: the master switch, then a switch per override (and its value's field).
    engine::Ref<engine::Toggle> playerConfig;
    struct OverrideControls {
        TuningOverride which;
        engine::Ref<engine::Toggle> toggle;
        engine::Ref<engine::InputField> input;  // empty for an override without a value
    };
    std::vector<OverrideControls> overrides;

    // A value typed into the test screen: empty is 0; a decimal whole number with an optional
    // sign and spaces around it; nothing for anything else or beyond 32 bits.
    static std::optional<int> ParseConfigValue(std::string_view text);

    void OnPlayClick();
    void OnStoreClick();
    void OnStageClick();
    void OnMissionClick();
    void OnSettingsClick();
    void OnBounsGunClick();
    void OnPlayerConfigChanged(bool isOn);

protected:
    void OnAwake() override;
    engine::Routine OnStart() override;
    void OnShow(const PanelArgs& args) override;
    void OnUpdate() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

private:
    void PlayerSystem_EventRefreshMission(int level);
    void PlayerSystem_EventRefreshCoin();
    void PlayerSystem_EventCompleteGuideUpgradeGun();
    void StartBattle();
    void BuildStageProgress();
    void CheckChallenge();
    void FindTestScreen();
    void FillTestScreen();
    // Escape: the panel on top of the menu closes; with none, the game asks before quitting.
    void OnEscape();
};

}  // namespace game
