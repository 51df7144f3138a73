// game/screens/daily_mission_panel.h — the day's three daily missions, one DailyMissionItem
// row each (description, progress against the target, coin reward, and a button that pays the
// reward once the target is reached), the coin total and a live countdown to the end of the
// local day. Rows are filled from the saved progress each time the panel is shown.
//
// Opened from the main menu with UIManager::ShowPanel<DailyMissionPanel>() (no arguments).
// Template "Prefabs/UI/DailyMissionPanel", rows at "Missions/0", "Missions/1", "Missions/2".
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/local_date_time.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class DailyMissionPanel final : public UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "DailyMissionPanel";
    // Seconds between two redraws of the countdown.
    static constexpr float CountDownInterval = 0.1f;

    engine::Ref<engine::Text> coin;
    engine::Ref<engine::Text> countDown;
    std::vector<engine::Ref<engine::SceneObject>> dailyMissionItems;
    float time = 0;

    // The time left from `now` to 23:59:59 of its day, as "HH:mm:ss".
    static std::string CountDownText(const LocalDateTime& now);

    void OnBackClick();

protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnUpdate() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

private:
    void PlayerSystem_EventRefreshCoin();
    void RedrawCountDown();
};

}  // namespace game
