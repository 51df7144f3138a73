/*
 * Fills one mission row from the config table and the saved progress, and pays its coin reward.
 * OnAwake looks the controls up; SetContent then redraws them for an ID and remembers that ID,
 * which OnGetClick uses to check, pay and redraw. Progress and payment are not kept in the row:
 * both methods read them afresh from PlayerSystem.
 */
#include "game/screens/daily_mission_item.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/ui/find_control.h"

namespace game {
namespace {

// A missing path is logged and gives an empty reference, which SetShown skips, so an incomplete
// template costs only that part of the row.
engine::Ref<engine::SceneObject> FindObject(engine::SceneObject& under, std::string_view path) {
    engine::SceneObject* found = under.Find(path);
    if (!found) MDebug::LogError("DailyMissionItem: no '" + std::string(path) + "' in the mission row's template");
    return engine::Ref<engine::SceneObject>(found);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void DailyMissionItem::OnAwake() {
    engine::SceneObject& self = t->Object();
    coin = FindControl<engine::Text>(self, "Coin/Text", ClassName);
    description = FindControl<engine::Text>(self, "Description", ClassName);
    schedule = FindObject(self, "Schedule");
    if (engine::SceneObject* s = schedule.Get()) {
        // Both paths are relative to Schedule; without that object the two references are not
        // looked up and SetContent skips them.
        scheduleText = FindControl<engine::Text>(*s, "Text", ClassName);
        scheduleFill = FindControl<engine::Image>(*s, "Fill", ClassName);
    }
    completed = FindObject(self, "Completed");
    getButton = FindControl<ButtonEffect>(self, "GetButton", ClassName);
    if (ButtonEffect* button = getButton.Get()) button->AddListener([this] { OnGetClick(); }, true);
}

void DailyMissionItem::SetContent(int id) {
    dailyMissionID = id;
    DailyMissionReferencePtr row = GlobalConfig::GetDailyMissionReference(id);
    if (!row) {
        MDebug::LogError("DailyMissionItem: daily mission " + std::to_string(id) +
                         " has no row in Json/DailyMissionReference; its row is left as it was");
        return;
    }
    if (engine::Text* label = coin.Get()) label->SetText(std::to_string(row->GoldReward));
    if (engine::Text* label = description.Get()) label->SetText(row->Description);
    const int progress = PlayerSystem::GetDailyMission(id);
    if (engine::Text* label = scheduleText.Get())
        label->SetText(std::to_string(progress) + "/" + std::to_string(row->Count));
    // Progress 3 of 4 gives a share of 0.75 and 7 of 5 is clamped to 1; a target of zero or less
    // counts as full, which also avoids a division by zero.
    if (engine::Image* fill = scheduleFill.Get()) {
        // The bar's rounded ends stay whole: its rectangle is cut to the share, not its sprite.
        const float share = row->Count > 0 ? std::clamp(static_cast<float>(progress) / row->Count, 0.0f, 1.0f) : 1.0f;
        if (auto* rect = fill->Object().GetComponent<engine::RectTransform>()) rect->SetAnchorMax({share, rect->AnchorMax().y});
        fill->Object().SetActive(share > 0);
    }
    const bool paid = PlayerSystem::GetIsGetDailyMissionReward(id);
    SetShown(completed, paid);
    // Compares the raw progress, so 5/5 and 7/5 both count as reached. Reaching the target swaps
    // the progress bar for the button; payment then swaps the button for the stamp.
    const bool reached = progress >= row->Count;
    if (ButtonEffect* button = getButton.Get()) button->Object().SetActive(reached && !paid);
    SetShown(schedule, !reached);
}

void DailyMissionItem::OnGetClick() {
    DailyMissionReferencePtr row = GlobalConfig::GetDailyMissionReference(dailyMissionID);
    if (!row) return;
    // The button's action runs 0.3 s after the click and a second click can land before it
    // hides: the saved flag, not the button, keeps the reward to one payment.
    if (PlayerSystem::GetIsGetDailyMissionReward(dailyMissionID)) return;
    if (PlayerSystem::GetDailyMission(dailyMissionID) < row->Count) return;
    {
        // The braces end this object's life before SetContent redraws the row; both writes happen
        // while it exists.
        auto together = PlayerSystem::SaveTogether();
        PlayerSystem::SetCoin(row->GoldReward);
        PlayerSystem::SetIsGetDailyMissionReward(dailyMissionID, true);
    }
    SetContent(dailyMissionID);
}

}  // namespace game
