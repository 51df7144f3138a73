// The daily missions from their shipped template over the shipped table, the claim button
// pressed through pointer events at its screen position: progress against each target, a
// reward paid exactly once however the button is pressed, and the countdown to the day's end.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/daily_mission_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::DailyMissionPanel;
using game::LocalDateTime;
using game::PlayerSystem;
using game::UIManager;

namespace {

// Today's missions in the shipped table: 2 "Kill 60 zombies" (200 coins), 5 "Win 3 levels"
// (250), 1 "Pick up 5 ammo boxes" (150).
constexpr int Kills = 2, Wins = 5, AmmoBoxes = 1;

class DailyMissionPanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeCanvas();
        PlayerSystem::SetDailyMissionIDs("2,5,1");
        PlayerSystem::SetCoin(100);
    }
    static void Progress(int id, int count) {
        for (int i = 0; i < count; ++i) PlayerSystem::SetDailyMission(id);
    }
    DailyMissionPanel& Show() {
        DailyMissionPanel* panel = UIManager::ShowPanel<DailyMissionPanel>();
        EXPECT_NE(panel, nullptr);
        Frames(1);
        return *panel;
    }
    engine::SceneObject& Child(DailyMissionPanel& panel, const std::string& path) {
        engine::SceneObject* found = panel.Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    bool Shown(DailyMissionPanel& panel, const std::string& path) { return Child(panel, path).ActiveInHierarchy(); }
    std::string TextOf(DailyMissionPanel& panel, const std::string& path) {
        return Child(panel, path).GetComponent<engine::Text>()->GetText();
    }
    void Click(glm::vec2 at) {
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(1);
    }
    glm::vec2 ScreenCentre(DailyMissionPanel& panel, const std::string& path) {
        auto corners = Child(panel, path).GetComponent<engine::RectTransform>()->WorldCorners();
        return glm::vec2(corners[0] + corners[2]) / 2.0f;
    }
};

}  // namespace

TEST_F(DailyMissionPanelTest, EachRowShowsItsProgressAgainstItsTarget) {
    Progress(Kills, 59);
    Progress(Wins, 3);
    Progress(AmmoBoxes, 7);
    PlayerSystem::SetIsGetDailyMissionReward(AmmoBoxes, true);
    DailyMissionPanel& panel = Show();
    struct Case {
        const char* row;
        const char* description;
        const char* reward;
        const char* progress;
        bool bar, claim, done;
    } cases[] = {
        {"Missions/0", "Kill 60 zombies", "200", "59/60", true, false, false},
        {"Missions/1", "Win 3 levels", "250", "3/3", false, true, false},
        {"Missions/2", "Pick up 5 ammo boxes", "150", "7/5", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string row = c.row;
        EXPECT_EQ(TextOf(panel, row + "/Description"), c.description);
        EXPECT_EQ(TextOf(panel, row + "/Coin/Text"), c.reward);
        EXPECT_EQ(TextOf(panel, row + "/Schedule/Text"), c.progress);
        EXPECT_EQ(Shown(panel, row + "/Schedule"), c.bar);
        EXPECT_EQ(Shown(panel, row + "/GetButton"), c.claim);
        EXPECT_EQ(Shown(panel, row + "/Completed"), c.done);
    }
    EXPECT_EQ(TextOf(panel, "Coin/Text"), "100");
}

TEST_F(DailyMissionPanelTest, AReachedMissionPaysOnceHoweverItIsClicked) {
    Progress(Wins, 3);
    DailyMissionPanel& panel = Show();
    const glm::vec2 claim = ScreenCentre(panel, "Missions/1/GetButton");
    // A second click between 0.2 s (clickable again) and 0.3 s (the first click's action) ...
    Click(claim);
    Frames(13);
    Click(claim);
    Frames(30);
    EXPECT_EQ(PlayerSystem::GetCoin(), 350);
    EXPECT_EQ(TextOf(panel, "Coin/Text"), "350");
    EXPECT_TRUE(PlayerSystem::GetIsGetDailyMissionReward(Wins));
    EXPECT_TRUE(Shown(panel, "Missions/1/Completed"));
    EXPECT_FALSE(Shown(panel, "Missions/1/GetButton"));
    // ... and a click where the button was, and the panel shown again, pay nothing more.
    Click(claim);
    Frames(30);
    UIManager::ClosePanel<DailyMissionPanel>();
    Show();
    Click(claim);
    Frames(30);
    EXPECT_EQ(PlayerSystem::GetCoin(), 350);
    EXPECT_TRUE(Shown(panel, "Missions/1/Completed"));
    EXPECT_FALSE(Shown(panel, "Missions/1/GetButton"));
}

TEST_F(DailyMissionPanelTest, TheCountdownRunsToTheEndOfTheLocalDay) {
    struct Case {
        LocalDateTime now;
        const char* shown;
    } cases[] = {
        {{2026, 3, 1, 23, 0, 0}, "00:59:59"},
        {{2026, 3, 1, 0, 0, 0}, "23:59:59"},
        {{2026, 3, 1, 5, 47, 19}, "18:12:40"},
        {{2026, 3, 1, 23, 59, 59}, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyMissionPanel::CountDownText(c.now), c.shown) << c.now.ToText();
    // The panel redraws it from the game's clock as time goes by.
    LocalDateTime now{2026, 3, 1, 23, 0, 0};
    PlayerSystem::Now = [&now] { return now; };
    DailyMissionPanel& panel = Show();
    EXPECT_EQ(TextOf(panel, "CountDown"), "00:59:59");
    now.second = 30;
    Frames(10);
    EXPECT_EQ(TextOf(panel, "CountDown"), "00:59:29");
}
