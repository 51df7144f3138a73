/*
 * Splits the saved comma-separated list of mission IDs over the template's rows and keeps the coin
 * total and the countdown current. OnAwake collects the row objects, and OnShow attaches a
 * DailyMissionItem to each row that needs one and hands it its ID. After that the coin label
 * follows the refresh event, while OnUpdate redraws the countdown at intervals.
 */
#include "game/screens/daily_mission_panel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/scene/world.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/screens/daily_mission_item.h"
#include "game/ui/button_effect.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

constexpr int RowCount = 3;

// "12" → 12; surrounding spaces allowed. Nothing for a text that is not a whole number.
bool ParseID(std::string_view text, int& id) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so "7x" parses as 7 but fails the
    // test that the end was reached. A number too large for int comes back as an error and is
    // refused too.
    auto [at, error] = std::from_chars(text.data(), end, id);
    return error == std::errc() && at == end && !text.empty();
}

}  // namespace

std::string DailyMissionPanel::CountDownText(const LocalDateTime& now) {
    LocalDateTime endOfDay = now;
    endOfDay.hour = 23;
    endOfDay.minute = 59;
    endOfDay.second = 59;
    // At 22:58:57 there are 3662 seconds left, printed as 01:01:02; at 23:59:59 the text is
    // 00:00:00. A negative difference is shown as zero.
    const long long left = std::max<long long>(0, endOfDay.CivilSeconds() - now.CivilSeconds());
    char text[64];  // room for any long long the compiler can imagine; a day's is 8 characters
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
    return text;
}

void DailyMissionPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    coin = FindControl<engine::Text>(self, "Coin/Text", ClassName);
    countDown = FindControl<engine::Text>(self, "CountDown", ClassName);
    for (int i = 0; i < RowCount; ++i) {
        const std::string path = "Missions/" + std::to_string(i);
        engine::SceneObject* row = self.Find(path);
        if (!row) MDebug::LogError("DailyMissionPanel: no '" + path + "' in the daily missions' template");
        // A missing row still takes a place in the list, so index i keeps meaning "Missions/i" for
        // the rows after it.
        dailyMissionItems.emplace_back(row);
    }
    if (ButtonEffect* back = FindControl<ButtonEffect>(self, "BackButton", ClassName).Get())
        back->AddListener([this] { OnBackClick(); }, true);
}

void DailyMissionPanel::OnRegEvent() {
    PlayerSystem::EventRefreshCoin.Subscribe(this, &DailyMissionPanel::PlayerSystem_EventRefreshCoin);
}
void DailyMissionPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshCoin.Unsubscribe(this, &DailyMissionPanel::PlayerSystem_EventRefreshCoin);
}

void DailyMissionPanel::PlayerSystem_EventRefreshCoin() {
    if (engine::Text* label = coin.Get()) label->SetText(std::to_string(PlayerSystem::Coin));
}

void DailyMissionPanel::OnShow(const PanelArgs&) {
    const std::string ids = PlayerSystem::GetDailyMissionIDS();
    size_t start = 0;
    for (size_t i = 0; start <= ids.size(); ++i) {
        // For "4,9" the first pass takes "4" and sets start to 2; the second finds no comma, uses
        // the length 3 as the end, takes "9" and sets start to 4, which ends the loop. An empty
        // list still gives one empty part, which ParseID refuses.
        const size_t comma = std::min(ids.find(',', start), ids.size());
        const std::string_view part(ids.data() + start, comma - start);
        start = comma + 1;
        if (i >= dailyMissionItems.size()) {
            MDebug::LogError("DailyMissionPanel: today's missions \"" + ids + "\" hold more than " +
                             std::to_string(dailyMissionItems.size()) + " IDs; the rest are not shown");
            break;
        }
        int id = 0;
        if (!ParseID(part, id)) {
            MDebug::LogError("DailyMissionPanel: today's missions \"" + ids + "\" hold '" + std::string(part) +
                             "', which is not a mission ID; its row is left as it was");
            continue;
        }
        engine::SceneObject* row = dailyMissionItems[i].Get();
        if (!row) continue;
        // A component attached on an earlier showing is reused, so its click listener is not
        // registered a second time.
        DailyMissionItem* item = row->GetComponent<DailyMissionItem>();
        if (!item) item = row->AddComponent<DailyMissionItem>();
        item->SetContent(id);
    }
    // The event reports later changes only, so the label is filled here by calling its handler
    // directly.
    PlayerSystem_EventRefreshCoin();
    RedrawCountDown();
}

void DailyMissionPanel::OnUpdate() {
    time += GetWorld().DeltaTime();
    if (time > CountDownInterval) {
        // The surplus is dropped, so redraws come slightly more than the interval apart: with
        // frames of 0.04 s, on every third one.
        time = 0;
        RedrawCountDown();
    }
}

void DailyMissionPanel::RedrawCountDown() {
    if (engine::Text* label = countDown.Get()) label->SetText(CountDownText(PlayerSystem::Now()));
}

void DailyMissionPanel::OnBackClick() { UIManager::ClosePanel<DailyMissionPanel>(); }

}  // namespace game
