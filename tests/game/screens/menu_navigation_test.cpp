// Menus played with the arrow keys and a game controller, through the shipped screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/screens/main_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using game::MainPanel;
using game::PlayerSystem;
using game::UIManager;

namespace {

class MenuNavigationTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeCanvas();
        PlayerSystem::IsPlayedCgAnimation = true;
        PlayerSystem::IsCompleteUpgradeGunGuide = true;
        PlayerSystem::SetWeaponLevel(201, 1);
        PlayerSystem::SetEquippedWeaponID(201);
    }
    void Key(engine::Key key) {
        world->GetSystem<engine::Input>().InjectKey(key, true);
        Frames(1);
        world->GetSystem<engine::Input>().InjectKey(key, false);
        Frames(1);
    }
    std::string Selection() {
        engine::SceneObject* o = engine::GetUi(*world).Navigation().Shown();
        return o ? o->Path() : "";
    }
};

}  // namespace

TEST_F(MenuNavigationTest, Explore) {
    PlayerSystem::CurrentLevel = 4;
    UIManager::ShowPanel<MainPanel>();
    Frames(1);
    for (int i = 0; i < 12; ++i) {
        Key(i < 1 ? engine::Key::Down : (i < 6 ? engine::Key::Up : engine::Key::Right));
        std::printf("%d %s\n", i, Selection().c_str());
    }
}
