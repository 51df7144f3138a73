// Menus played without touching the screen, through the shipped screens: SDL's virtual game
// controller (fed to Input as the desktop host feeds it) and the arrow keys move the selection
// between the top panel's buttons and press them; a dialog keeps it to its own buttons; in a
// battle the keys are the game's, and the pause screen is a menu again.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/host/sdl_input_feed.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_system.h"
#include "game/player/player.h"
#include "game/screens/main_panel.h"
#include "game/screens/settings_panel.h"
#include "game/screens/stage_panel.h"
#include "game/ui/ui_manager.h"
#include "support/battle_fixture.h"
#include "support/screen_fixture.h"

using engine::Key;
using engine::PointerEvent;
using game::PlayerSystem;
using game::UIManager;

namespace {

// SDL's own virtual controller, its events handed to the world's Input as the desktop host does.
class VirtualPad {
public:
    bool Attach() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index = SDL_JoystickAttachVirtualEx(&pad);
        if (index < 0) return false;
        joystick = SDL_JoystickOpen(index);
        return joystick != nullptr;
    }
    ~VirtualPad() {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick, button, down); }
    // -1..1 each way, up positive as a player thinks of it.
    void Stick(float x, float y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
    }
    void Pump(engine::World& world) {
        SDL_GameControllerUpdate();
        for (SDL_Event event; SDL_PollEvent(&event);) feed.Handle(world, event);
    }

private:
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    engine::SdlInputFeed feed;
};

std::string PathOf(const engine::SceneObject* o) { return o ? o->Path() : ""; }

class MenuNavigationTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeCanvas();
        PlayerSystem::IsPlayedCgAnimation = true;
        PlayerSystem::IsCompleteUpgradeGunGuide = true;
        PlayerSystem::SetWeaponLevel(201, 1);
        PlayerSystem::SetEquippedWeaponID(201);
        PlayerSystem::CurrentLevel = 4;
        UIManager::ShowPanel<game::MainPanel>();
        Frames(1);
    }
    // Frames with the controller's state as it is now.
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            pad.Pump(*world);
            Frames(1);
        }
    }
    void Click(SDL_GameControllerButton button, int after = 1) {
        pad.Button(button, true);
        Run(1);
        pad.Button(button, false);
        Run(after);
    }
    void Key(engine::Key key) {
        world->GetSystem<engine::Input>().InjectKey(key, true);
        Frames(1);
        world->GetSystem<engine::Input>().InjectKey(key, false);
        Frames(1);
    }
    std::string Selection() { return PathOf(engine::GetUi(*world).Navigation().Shown()); }
    bool Shown(const std::string& path) {
        engine::SceneObject* o = world->Find("Canvas/" + path);
        return o && o->ActiveInHierarchy();
    }

    VirtualPad pad;
};

}  // namespace

TEST_F(MenuNavigationTest, TheDPadMovesTheSelectionAndAPressesWhatItRestsOn) {
    if (!pad.Attach()) GTEST_SKIP() << "no virtual game controller here: " << SDL_GetError();
    Run(2);
    EXPECT_EQ(Selection(), "") << "nothing shows before the controller is used";
    Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/PlayButton") << "the first push shows the menu's main button";
    Click(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/MissionButton");
    Click(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/StoreButton");
    Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/MissionButton");
    EXPECT_FALSE(Shown("DailyMissionPanel"));
    Click(SDL_CONTROLLER_BUTTON_A, 30);  // the button's press effect plays first
    EXPECT_TRUE(Shown("DailyMissionPanel")) << "A pressed MISSIONS as a tap would";

    // The dialog over the menu: only its own buttons take the selection, whichever way it goes.
    EXPECT_EQ(Selection().rfind("Canvas/DailyMissionPanel/", 0), 0u) << Selection();
    for (auto button : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {
        Click(button);
        EXPECT_EQ(Selection().rfind("Canvas/DailyMissionPanel/", 0), 0u) << Selection();
    }
    // B is the screen's back; the selection returns to the button that opened the dialog.
    Click(SDL_CONTROLLER_BUTTON_B, 2);
    EXPECT_FALSE(Shown("DailyMissionPanel"));
    EXPECT_EQ(Selection(), "Canvas/MainPanel/MissionButton");
}

TEST_F(MenuNavigationTest, TheStickStepsOncePerPushAndAgainWhenHeld) {
    if (!pad.Attach()) GTEST_SKIP() << "no virtual game controller here: " << SDL_GetError();
    Run(2);
    pad.Stick(0, -0.4f);
    Run(10);
    EXPECT_EQ(Selection(), "") << "a light touch of the stick is no push";
    pad.Stick(0, -1);
    Run(10);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/PlayButton");
    pad.Stick(0, 0);
    Run(2);
    pad.Stick(0.1f, 0.9f);
    Run(20);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/MissionButton") << "a third of a second held: one step";
    pad.Stick(0, 0.2f);
    Run(2);
    pad.Stick(0, 1);
    Run(2);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/StoreButton");
    Run(30);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/SettingsButton") << "held on, it steps again";
    pad.Stick(0, 0);
    Run(1);

    // A on SETTINGS opens them; the dialog's own controls follow, its sliders moved by the stick.
    Click(SDL_CONTROLLER_BUTTON_A, 30);
    ASSERT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Selection().rfind("Canvas/SettingsPanel/", 0), 0u) << Selection();
    Click(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // from the sound switch to its slider
    engine::SceneObject* on = engine::GetUi(*world).Navigation().Shown();
    engine::Slider* slider = on ? on->GetComponent<engine::Slider>() : nullptr;
    ASSERT_NE(slider, nullptr) << "the sound slider is left of its switch; at " << Selection();
    const float before = slider->GetValue();
    pad.Stick(-1, 0);
    Run(3);
    pad.Stick(0, 0);
    Run(1);
    EXPECT_NEAR(slider->GetValue(), before - (slider->maxValue - slider->minValue) / 10, 1e-3f) << "left lowers it a tenth";
}

TEST_F(MenuNavigationTest, ArrowKeysAndEnterDoTheSameAndATapHidesTheSelection) {
    Key(Key::Up);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/PlayButton");
    Key(Key::Left);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/MissionButton");
    // A finger on the screen: the selection goes until the keys are used again.
    engine::Input& input = world->GetSystem<engine::Input>();
    input.InjectPointer(PointerEvent::Kind::Down, 0, {400, 500});
    Frames(1);
    input.InjectPointer(PointerEvent::Kind::Up, 0, {400, 500});
    Frames(1);
    EXPECT_EQ(Selection(), "");
    Key(Key::Down);
    EXPECT_EQ(Selection(), "Canvas/MainPanel/MissionButton") << "shown again where it was";
    Key(Key::Up);
    Key(Key::Enter);
    Frames(30);
    EXPECT_TRUE(Shown("StorePanel")) << "Enter pressed ARMORY";
}

TEST(MenuNavigationRules, APushGoesToTheNearestControlThatWay) {
    using engine::UiNavigation;
    // Screen rectangles (min x, min y, max x, max y): a column on the left, a wide button under
    // it, one far right in line with the column's top.
    const std::vector<glm::vec4> rects{
        {20, 600, 120, 700},   // 0: top left
        {20, 450, 120, 550},   // 1: under it
        {130, 100, 410, 180},  // 2: wide, low, a little right of the column
        {420, 600, 520, 700},  // 3: far right, level with 0
        {1, 1, 0, 0},          // 4: not usable now
    };
    struct Case {
        int from;
        UiNavigation::Direction way;
        int expected;
    };
    for (const Case& c : {Case{0, UiNavigation::Direction::Down, 1}, Case{1, UiNavigation::Direction::Down, 2},
                          Case{2, UiNavigation::Direction::Up, 1}, Case{0, UiNavigation::Direction::Right, 3},
                          Case{3, UiNavigation::Direction::Left, 0}, Case{0, UiNavigation::Direction::Up, -1},
                          Case{2, UiNavigation::Direction::Down, -1}})
        EXPECT_EQ(UiNavigation::Nearest(rects, rects[static_cast<size_t>(c.from)], c.way), c.expected)
            << "from " << c.from << " way " << static_cast<int>(c.way);
}

// ---- in a battle ----

namespace {

// Counts the presses of the trigger the game hears.
struct Shots {
    int pressed = 0;
    void PlayerSystem_EventShoot(bool isShoot) { pressed += isShoot; }
};

class BattleNavigationTest : public testing_support::BattleFixture {
protected:
    void TearDown() override {
        PlayerSystem::EventShoot.Unsubscribe(&shots, &Shots::PlayerSystem_EventShoot);
        BattleFixture::TearDown();
    }
    std::string Selection() { return PathOf(engine::GetUi(*world).Navigation().Shown()); }
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            pad.Pump(*world);
            Frames(1);
        }
    }
    void Click(SDL_GameControllerButton button, int after = 1) {
        pad.Button(button, true);
        Run(1);
        pad.Button(button, false);
        Run(after);
    }
    VirtualPad pad;
    Shots shots;
};

}  // namespace

TEST_F(BattleNavigationTest, InABattleTheButtonsFireAndSteerAndThePauseScreenIsAMenu) {
    if (!pad.Attach()) GTEST_SKIP() << "no virtual game controller here: " << SDL_GetError();
    ASSERT_TRUE(OpenBattle(3));
    ClearRoad();
    PlayerSystem::EventShoot.Subscribe(&shots, &Shots::PlayerSystem_EventShoot);
    Run(2);
    Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Run(40);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Run(2);
    EXPECT_EQ(shots.pressed, 1) << "A fires";
    EXPECT_EQ(Selection(), "") << "the HUD shows no selection";

    Click(SDL_CONTROLLER_BUTTON_START, 2);
    ASSERT_TRUE(world->GamePaused());
    Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Selection(), "Canvas/PausePanel/Frame/ResumeButton");
    Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Selection(), "Canvas/PausePanel/Frame/SettingsButton");
    Click(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Selection(), "Canvas/PausePanel/Frame/ResumeButton");
    Click(SDL_CONTROLLER_BUTTON_A, 2);
    EXPECT_FALSE(world->GamePaused()) << "A pressed RESUME";
    EXPECT_EQ(shots.pressed, 1) << "the press that resumed fired nothing";
    EXPECT_EQ(Selection(), "") << "back in the battle: no selection";
}

// The stage map's list is longer than its view: pushing down walks it level by level, scrolling
// it on as the selection reaches its bottom, and never skips a level.
TEST_F(MenuNavigationTest, PushingDownTheStageMapScrollsItOnLevelByLevel) {
    UIManager::ShowPanel<game::StagePanel>();
    Frames(2);
    const std::string tiles = "Canvas/StagePanel/ScrollRect/Content/";
    int level = 0;
    for (int push = 0; push < 40 && level < 12; ++push) {
        Key(Key::Down);
        const std::string at = Selection();
        ASSERT_EQ(at.rfind(tiles, 0), 0u) << at;
        const int now = std::stoi(at.substr(tiles.size()));
        EXPECT_TRUE(now == level || now == level + 1) << "from level " << level << " to " << now;
        level = now;
    }
    EXPECT_EQ(level, 12) << "the levels below the view are reached";
    Key(Key::Up);
    EXPECT_EQ(Selection(), tiles + "11");
}
