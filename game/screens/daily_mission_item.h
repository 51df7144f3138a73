// game/screens/daily_mission_item.h — one row of the daily missions: the mission's description,
// its progress as count/target (it may pass the target: 7/5), its coin reward, the button that
// pays the reward once the target is reached, and the "done" stamp once it was paid. A reward
// is paid once: the saved flag is checked and set on every click.
//
// A row lives inside DailyMissionPanel's template ("Missions/0" .. "Missions/2") and is never
// opened through the UI manager; the panel attaches it and calls SetContent on each showing.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

class DailyMissionItem final : public UIPanelBehaviour {
public:
    // Named in the log when its template lacks a control.
    static constexpr const char* ClassName = "DailyMissionItem";
    engine::Ref<engine::Text> coin;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::SceneObject> schedule;
    engine::Ref<engine::Text> scheduleText;
    // The bar under the progress text, as long as count/target of its back.
    engine::Ref<engine::Image> scheduleFill;
    engine::Ref<engine::SceneObject> completed;
    engine::Ref<ButtonEffect> getButton;
    int dailyMissionID = 0;

    // Shows daily mission `id` from the saved progress; an ID without a table row leaves the
    // row as it was.
    void SetContent(int id);
    // Pays the reward when the target is reached and it was not paid yet.
    void OnGetClick();

protected:
    void OnAwake() override;
};

}  // namespace game
