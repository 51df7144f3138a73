// The stage map from its shipped templates over the shipped tables, its tiles pressed through
// pointer events at their screen positions: replaying a reached level loads its scene, a level
// beyond the furthest one reached takes no play, and each tile shows its saved stars.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/stage_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::PlayerSystem;
using game::StagePanel;
using game::UIManager;

namespace {

struct MissionListener {
    std::vector<int> levels;
    void PlayerSystem_EventRefreshMission(int level) { levels.push_back(level); }
};

class StagePanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        NewWorld();
        PlayerSystem::IsBackToMainScene = true;  // the title has run: a battle scene stays itself
        PlayerSystem::EventRefreshMission.Subscribe(&missions, &MissionListener::PlayerSystem_EventRefreshMission);
    }
    void TearDown() override {
        scenes.reset();
        world.reset();
        GameFixture::TearDown();
    }
    // A world of its own with a real scene manager, so a level's click can load its scene.
    void NewWorld() {
        scenes.reset();
        world = std::make_unique<engine::World>(1);
        world->SetScreenSize({540, 960});
        scenes.emplace(*world, assets, templatesForScenes);
        engine::SceneObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>()->matchWidthOrHeight = 0;
        canvas->AddComponent<UIManager>();
    }
    StagePanel& Show() {
        StagePanel* panel = UIManager::ShowPanel<StagePanel>();
        EXPECT_NE(panel, nullptr);
        Frames(1);
        return *panel;
    }
    // The tile of a level, by the name the tile takes from its level.
    engine::SceneObject& Tile(StagePanel& panel, int level) {
        engine::SceneObject* tile = panel.Object().Find("ScrollRect/Content/" + std::to_string(level));
        EXPECT_NE(tile, nullptr) << "level " << level;
        return *tile;
    }
    void Press(engine::SceneObject& tile) {
        auto corners = tile.Find("MissionButton")->GetComponent<engine::RectTransform>()->WorldCorners();
        const glm::vec2 at = glm::vec2(corners[0] + corners[2]) / 2.0f;
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(2);  // a scene asked for loads at the end of its frame
    }
    std::vector<float> StarsShownAt(engine::SceneObject& tile) {
        std::vector<float> xs;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* star = tile.Find("Stars/" + std::to_string(i));
            if (star->ActiveSelf()) xs.push_back(star->GetTransform().LocalPosition().x);
        }
        return xs;
    }

    engine::Templates templatesForScenes{assets};
    std::optional<engine::SceneManager> scenes;
    MissionListener missions;
};

}  // namespace

TEST_F(StagePanelTest, AReachedLevelIsPlayedAgainAndOneBeyondTakesNoPlay) {
    struct Case {
        int maxLevel, current, pressed;
        const char* scene;  // nullptr: the stage map stays
    } cases[] = {{7, 7, 2, "2"}, {5, 5, 5, "5"}, {5, 5, 6, nullptr}, {1, 1, 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("furthest " + std::to_string(c.maxLevel) + ", level " + std::to_string(c.pressed) + " pressed");
        NewWorld();
        PlayerSystem::SetCurrentMaxLevel(c.maxLevel);
        PlayerSystem::CurrentLevel = c.current;
        missions.levels.clear();
        const std::string before = world->SceneName();
        Press(Tile(Show(), c.pressed));
        if (c.scene) {
            EXPECT_EQ(world->SceneName(), c.scene);
            EXPECT_EQ(PlayerSystem::CurrentLevel, c.pressed);
            EXPECT_EQ(missions.levels, std::vector<int>{c.pressed});
        } else {
            EXPECT_EQ(world->SceneName(), before);
            EXPECT_EQ(PlayerSystem::CurrentLevel, c.current);
            EXPECT_TRUE(missions.levels.empty());
        }
    }
}

TEST_F(StagePanelTest, TilesShowTheirStarsRewardAndLock) {
    PlayerSystem::SetCurrentMaxLevel(3);
    PlayerSystem::SetStars(1, 3);
    PlayerSystem::SetStars(2, 1);
    PlayerSystem::SetStars(3, 2);
    PlayerSystem::SetCoin(1234);
    StagePanel& panel = Show();
    EXPECT_EQ(panel.Object().Find<engine::Text>("Coin/Text")->GetText(), "1234");
    struct Case {
        int level;
        std::vector<float> stars;
        bool locked;
    } cases[] = {{1, {-60, 0, 60}, false}, {2, {0}, false}, {3, {-30, 30}, false}, {4, {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::SceneObject& tile = Tile(panel, c.level);
        EXPECT_EQ(StarsShownAt(tile), c.stars);
        EXPECT_EQ(tile.Find<engine::Text>("Title")->GetText(), std::to_string(c.level));
        const auto row = game::GlobalConfig::GetMissionReferenceByMaxStars(c.level);
        EXPECT_EQ(tile.Find<engine::Text>("Coin/Text")->GetText(), std::to_string(row->StarsGoldReward));
        EXPECT_EQ(tile.Find<engine::Text>("Description")->GetText(), row->MissionDescription);
        EXPECT_EQ(tile.Find<engine::Image>("Frame")->IsGray(), c.locked);
        EXPECT_EQ(tile.Find<engine::Image>("Line")->IsGray(), c.locked);
        EXPECT_EQ(tile.Find("Lock")->ActiveSelf(), c.locked);
    }
    // Coins earned while the map is open show at once.
    PlayerSystem::SetCoin(6);
    EXPECT_EQ(panel.Object().Find<engine::Text>("Coin/Text")->GetText(), "1240");
}
