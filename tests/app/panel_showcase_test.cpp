// The panel showcase scene, played by pointer only: its buttons open the notice and the list
// of a hundred levels, the list scrolls and picks a level, and the panels close again.
#include <gtest/gtest.h>

#include "app/demo/panel_showcase.h"
#include "app/runtime.h"
#include "engine/input/input.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/player_system.h"

using engine::PointerEvent;

namespace {

class PanelShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllComponents();
        game::PlayerSystem::ResetForTests();
        ASSERT_TRUE(scenes.LoadSceneNow("PanelShowcase"));
        Frames(2);
    }
    void TearDown() override { game::PlayerSystem::ResetForTests(); }
    glm::vec2 Centre(const char* path) {
        engine::SceneObject* o = world.Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        auto c = o->GetComponent<engine::RectTransform>()->WorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
    }
    void Tap(const char* path) {
        const glm::vec2 at = Centre(path);
        input().InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input().InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(30);  // past the button's 0.3 s
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    bool Open(const char* panel) {
        engine::SceneObject* o = world.Find(std::string("Canvas/") + panel);
        return o && o->ActiveInHierarchy();
    }
    engine::Input& input() { return world.GetSystem<engine::Input>(); }

    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world{1};
    engine::SceneManager scenes{world, assets, templates};
};

}  // namespace

TEST_F(PanelShowcaseTest, ButtonsOpenAndCloseThePanelsAndTheListPicksALevel) {
    Tap("Canvas/Buttons/NoticeButton");
    ASSERT_TRUE(Open("NoticePanel"));
    EXPECT_NE(world.Find<engine::Text>("Canvas/NoticePanel/Frame/Message")->GetText(), "");
    Tap("Canvas/NoticePanel/Frame/CloseButton");
    EXPECT_FALSE(Open("NoticePanel"));

    Tap("Canvas/Buttons/ListButton");
    ASSERT_TRUE(Open("LevelListPanel"));
    auto* panel = world.Find("Canvas/LevelListPanel")->GetComponent<app::LevelListPanel>();
    ASSERT_NE(panel, nullptr);
    // Drag the list up by a long way: later levels come into the same few rows.
    glm::vec2 at = Centre("Canvas/LevelListPanel/Frame/List");
    input().InjectPointer(PointerEvent::Kind::Down, 0, at);
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        at.y += 40;
        input().InjectPointer(PointerEvent::Kind::Move, 0, at);
        Frames(1);
    }
    Frames(5);
    input().InjectPointer(PointerEvent::Kind::Up, 0, at);
    Frames(120);  // until the list has come to rest
    const int start = panel->Grid()->StartIndex();
    EXPECT_GT(start, 0);
    EXPECT_LE(panel->Grid()->ItemRenders().size(), 9u);

    Tap("Canvas/LevelListPanel/Frame/List");  // the row in the middle of the view
    const std::string chosen = world.Find<engine::Text>("Canvas/LevelListPanel/Frame/Chosen")->GetText();
    EXPECT_NE(chosen.find(" chosen"), std::string::npos) << chosen;
    EXPECT_NE(chosen, "Level 1 chosen") << "a level further down the list was picked";
    Tap("Canvas/LevelListPanel/Frame/CloseButton");
    EXPECT_FALSE(Open("LevelListPanel"));
}
