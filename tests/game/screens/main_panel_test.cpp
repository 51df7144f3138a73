// The main menu from its shipped template, pressed through pointer events and keys: Play, the
// buttons per level, the bonus gun, the challenge offer, the stage strip, the test screen and
// Escape.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/scenes/game_music.h"
#include "game/scenes/global.h"
#include "game/screens/main_panel.h"
#include "game/screens/quit_panel.h"
#include "game/screens/special_level_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::Define;
using game::MainPanel;
using game::PlayerSystem;
using game::UIManager;

namespace {

// Starts each test with the upgrade tutorial done and gun 201 owned and equipped, so the menu
// comes up plain unless a test asks for more. Tests then pick a level through Show and act by taps
// and keys, looking at whatever panels appear on the canvas.
class MainPanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeCanvas();
        PlayerSystem::IsPlayedCgAnimation = true;
        PlayerSystem::IsCompleteUpgradeGunGuide = true;
        // This is the gun that must come back after the bonus gun's battle, so it needs a level,
        // which makes it owned, as well as being equipped.
        PlayerSystem::SetWeaponLevel(201, 1);
        PlayerSystem::SetEquippedWeaponID(201);
        MainPanel::ForceGmTools = false;
    }
    void TearDown() override {
        // The switch is static. TearDown also runs after a failed assertion, so the test screen
        // cannot stay on for the tests that follow.
        MainPanel::ForceGmTools = false;
        GameFixture::TearDown();
    }
    // The level is set first because the menu chooses its buttons and offers when it is shown. It
    // may be called again in one test to meet the next menu. On level 1 the menu has already given
    // way to the battle when this returns.
    MainPanel& Show(int level) {
        PlayerSystem::CurrentLevel = level;
        MainPanel* menu = UIManager::ShowPanel<MainPanel>();
        EXPECT_NE(menu, nullptr);
        Frames(1);
        return *menu;
    }
    // Searches from the canvas, not from the menu, so the panels that the menu opens can be
    // reached by the same kind of path.
    engine::SceneObject* Under(const std::string& path) { return world->Find("Canvas/" + path); }
    // A panel that was never made counts as not shown, so a false answer does not tell a hidden
    // object from an absent one.
    bool Shown(const std::string& path) {
        engine::SceneObject* o = Under(path);
        return o && o->ActiveInHierarchy();
    }
    // The frames are those run after the release. The usual 30 let a button's press effect finish
    // before its action is checked; callers pass 2 where the effect of the tap is due at once.
    void Tap(const std::string& path, int frames = 30) {
        engine::SceneObject* o = Under(path);
        ASSERT_NE(o, nullptr) << path;
        auto corners = o->GetComponent<engine::RectTransform>()->WorldCorners();
        const glm::vec2 at = glm::vec2(corners[0] + corners[2]) / 2.0f;
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(frames);
    }
    // Press and release each get a frame, so pressing the same key again is seen as a new press.
    // The Escape test depends on this.
    void Key(engine::Key key) {
        world->GetSystem<engine::Input>().InjectKey(key, true);
        Frames(1);
        world->GetSystem<engine::Input>().InjectKey(key, false);
        Frames(1);
    }
};

}  // namespace

TEST_F(MainPanelTest, PlayStartsTheBattleUnderTheMenu) {
    Show(4);
    EXPECT_FALSE(PlayerSystem::IsStartGame);
    EXPECT_EQ(Under("MainPanel/Stage")->GetComponent<engine::Text>()->GetText(), "LEVEL 4");
    EXPECT_FALSE(Shown("MainPanel/GMConfigs")) << "the shipped menu keeps the test screen hidden";
    Tap("MainPanel/PlayButton", 2);
    EXPECT_TRUE(PlayerSystem::IsStartGame);
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_TRUE(Shown("GamePanel"));
}

// The theme plays under the menu as the title scene leaves it; Play crossfades it into the
// battle's loop. With the Music switch off the loop waits, paused and silent.
TEST_F(MainPanelTest, PlayTurnsTheMenuThemeIntoTheBattleLoop) {
    // The music is started before the menu, because showing the menu does not start the theme by
    // itself.
    game::GameMusic::Start();
    Show(4);
    game::AudioManager& audio = *game::AudioManager::Instance;
    EXPECT_EQ(audio.GetBGMName(), "MenuTheme");
    Frames(60);
    // Long enough for the crossfade to end, so the volume can be expected at exactly 1 and not
    // somewhere on its way up.
    Tap("MainPanel/PlayButton", 70);
    EXPECT_EQ(audio.GetBGMName(), "BattleLoop");
    ASSERT_TRUE(audio.bgmAudioSource);
    EXPECT_TRUE(audio.bgmAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(audio.bgmAudioSource->volume, 1.0f);
    EXPECT_EQ(world->Find("AudioManager/LoopSound"), &audio.bgmAudioSource->Object()) << "the theme has faded away";

    // Clearing the flag is all it takes: the music follows IsStartGame from frame to frame, and no
    // call asks for the theme.
    PlayerSystem::IsStartGame = false;  // back among the menus, with the music switched off
    PlayerSystem::IsMusicOff = true;
    Frames(2);
    EXPECT_EQ(audio.GetBGMName(), "MenuTheme");
    EXPECT_TRUE(audio.bgmAudioSource->IsPaused());
    PlayerSystem::IsStartGame = true;
    // A little over a second, enough for the change of track. The name changes even with the music
    // off, while the source stays paused at volume 0, so the right track is waiting when the music
    // is switched on.
    Frames(62);
    EXPECT_EQ(audio.GetBGMName(), "BattleLoop");
    EXPECT_TRUE(audio.bgmAudioSource->IsPaused());
    EXPECT_FLOAT_EQ(audio.bgmAudioSource->volume, 0.0f);
}

TEST_F(MainPanelTest, LevelOneStartsAtOnce) {
    // No button is tapped: showing the menu on the first level is enough to start the battle and
    // hide the menu again.
    Show(1);
    EXPECT_TRUE(PlayerSystem::IsStartGame);
    EXPECT_FALSE(Shown("MainPanel"));
}

TEST_F(MainPanelTest, TheArmoryAndMissionsComeFromLevelThreeAndTheTutorialOnIt) {
    Show(2);
    EXPECT_FALSE(Shown("MainPanel/StoreButton"));
    EXPECT_FALSE(Shown("MainPanel/MissionButton"));
    EXPECT_FALSE(Shown("MainPanel/StageButton"));
    Show(4);
    EXPECT_TRUE(Shown("MainPanel/StoreButton"));
    EXPECT_TRUE(Shown("MainPanel/MissionButton"));
    // Both conditions are needed for the tutorial, level 3 and an unfinished guide. SetUp marks
    // the guide as finished, so it is undone here before the menu is shown.
    PlayerSystem::IsCompleteUpgradeGunGuide = false;
    Show(3);
    EXPECT_FALSE(Shown("MainPanel/StoreButton")) << "the tutorial shows its own copy";
    EXPECT_TRUE(Shown("GuidePanel"));
    // Raised directly instead of playing the tutorial through. The menu listens for it and brings
    // back its own button without being shown again.
    PlayerSystem::OnCompleteGuideUpgradeGun();
    EXPECT_TRUE(Shown("MainPanel/StoreButton"));
}

TEST_F(MainPanelTest, TheBonusGunIsOfferedOnceOnEveryFifthLevelAndLentForOneBattle) {
    // Level 9 is the last one before a fifth level, so an offer that came a level early would be
    // caught.
    Show(9);
    EXPECT_FALSE(Shown("MainPanel/BounsGunButton"));
    Show(10);
    ASSERT_TRUE(Shown("MainPanel/BounsGunButton"));
    Tap("MainPanel/BounsGunButton");
    EXPECT_FALSE(Shown("MainPanel/BounsGunButton"));
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), Define::BounsGunID);
    EXPECT_TRUE(PlayerSystem::GetIsBounsGun());
    // The next menu: the bonus gun is not owned, so the gun before it is equipped again, and
    // the offer is not made again.
    Show(15);
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), 201);
    EXPECT_FALSE(Shown("MainPanel/BounsGunButton"));
}

TEST_F(MainPanelTest, AGameClosedDuringTheBonusGunsTrialGivesThePlayersGunBack) {
    // A gun other than SetUp's 201, so falling back to that first gun would not pass for giving
    // back the player's own.
    PlayerSystem::SetWeaponLevel(203, 2);
    PlayerSystem::SetEquippedWeaponID(203);
    Show(10);
    Tap("MainPanel/BounsGunButton");
    ASSERT_EQ(PlayerSystem::GetEquippedWeaponID(), Define::BounsGunID);
    // Closed during the trial: everything held in memory is gone, the save is what is left.
    PlayerSystem::LastGunID = 0;
    // Copies the saved value into the field, as a fresh start would load it. With LastGunID at 0,
    // the menu has to recover 203 from what was saved.
    PlayerSystem::EquippedWeaponID = PlayerSystem::GetEquippedWeaponID();
    Show(15);
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), 203);
}

TEST_F(MainPanelTest, TheChallengeIsOfferedOnEveryFifthLevelFromFifteen) {
    struct Case {
        // The challenges go round in threes, counted in steps of five levels from 15: 15, 20 and
        // 25 give -1, -2 and -3. 30 starts the round again at -1, and 40, two steps further on,
        // gives -3.
        int level, special;
    } cases[] = {{15, -1}, {20, -2}, {25, -3}, {30, -1}, {40, -3}};
    for (const Case& c : cases) {
        // Both values outlast a menu, so they are put back for each case; otherwise the last
        // level's challenge could stand in for the one expected now.
        PlayerSystem::IsCurrentChallengeLevelCompleted = false;
        PlayerSystem::CurrentSpecialLevel = 0;
        Show(c.level);
        EXPECT_EQ(PlayerSystem::CurrentSpecialLevel, c.special) << "level " << c.level;
        EXPECT_TRUE(Shown("SpecialLevelPanel"));
        // Left open, this panel would satisfy the next case's check and spoil the last one, which
        // expects no offer on level 14.
        UIManager::ClosePanel<game::SpecialLevelPanel>();
    }
    PlayerSystem::SetIsCurrentChallengeLevelCompleted(true);
    // Level 21 makes no offer of its own. Showing the menu there clears the finished mark, which
    // would otherwise stand in the way of the challenge at 25.
    Show(21);
    EXPECT_FALSE(PlayerSystem::GetIsCurrentChallengeLevelCompleted()) << "a new challenge is due at 25";
    Show(14);
    EXPECT_FALSE(Shown("SpecialLevelPanel"));
}

TEST_F(MainPanelTest, AChallengeSceneStartsByItselfAfterHalfASecond) {
    // Level 7 neither starts at once like level 1 nor brings an offer, so the scene type alone
    // accounts for what follows.
    PlayerSystem::SceneType = Define::SceneType::Special;
    Show(7);
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_FALSE(PlayerSystem::IsStartGame);
    // Show has already run one frame, so this makes 32, just past the half second of 30.
    Frames(31);
    EXPECT_TRUE(PlayerSystem::IsStartGame);
}

TEST_F(MainPanelTest, TheStageStripCentresItsMarks) {
    Show(4);
    engine::SceneObject* marks = Under("MainPanel/StageProgress/Stages");
    ASSERT_NE(marks, nullptr);
    const size_t n = game::GlobalConfig::GetMissionList().size();
    ASSERT_EQ(marks->ChildCount(), n);
    // The positions below hold for 60 marks and no other number, so a longer mission list should
    // fail here, where the reason is plain.
    ASSERT_EQ(n, 60u);
    // 15 apart, centred by (15 - 15 * 60) / 2 = -442 in whole numbers.
    EXPECT_FLOAT_EQ(marks->Child(0)->GetTransform().LocalPosition().x, -442);
    // The last mark stands at -442 + 59 * 15 = 443. The halving of -885 drops its fraction, so the
    // two ends differ by one instead of mirroring exactly.
    EXPECT_FLOAT_EQ(marks->Child(59)->GetTransform().LocalPosition().x, 443);
    EXPECT_FLOAT_EQ(marks->Child(9)->GetTransform().LocalPosition().y, 10) << "level 10 stands taller";
    // The strip as a whole is hidden on this menu. The marks can still be measured, because local
    // positions do not depend on being shown.
    EXPECT_FALSE(Shown("MainPanel/StageProgress"));
}

TEST_F(MainPanelTest, ATestScreenValueIsAWholeNumberOrNothing) {
    // An empty field means 0, while text that is no number gives nothing, and the two must stay
    // apart. Spaces around the number and one sign are accepted. 2147483647 is the largest int;
    // one more is refused instead of wrapping round to a negative.
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"", 0}, {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
                 {"12a", std::nullopt}, {"1.5", std::nullopt}, {"--1", std::nullopt}, {"+", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(MainPanel::ParseConfigValue(c.text), c.value) << "'" << c.text << "'";
}

TEST_F(MainPanelTest, TheTestScreenShowsOnlyWhenAskedAndItsSwitchesAndFieldsStore) {
    // Has to be set before the menu is shown, since that is when the test screen is switched on or
    // left hidden.
    MainPanel::ForceGmTools = true;
    Show(4);
    ASSERT_TRUE(Shown("MainPanel/GMConfigs"));
    Tap("MainPanel/GMConfigs/PlayerConfig", 2);
    Tap("MainPanel/GMConfigs/ZombieHpConfig", 2);
    EXPECT_TRUE(PlayerSystem::GetIsPlayerConfig());
    EXPECT_TRUE(PlayerSystem::GetIsZombieHpConfig());
    // Typed into the field: a number is stored, a word is not.
    Tap("MainPanel/GMConfigs/ZombieHpConfig/InputField", 2);
    engine::Input& input = world->GetSystem<engine::Input>();
    // Empties the field first; otherwise the typed digits would be added to the number already
    // there. The tap before this gave the field the keyboard.
    for (int i = 0; i < 3; ++i) {
        input.InjectKey(engine::Key::Backspace, true);
        Frames(1);
        input.InjectKey(engine::Key::Backspace, false);
    }
    input.InjectText("250");
    Frames(2);
    EXPECT_EQ(PlayerSystem::GetZombieHpConfig(), 250);
    EXPECT_TRUE(PlayerSystem::OverrideApplies(game::TuningOverride::ZombieHp)) << "it applies from the next battle";
    // The letter joins what is in the field, making "250x". That does not parse, so the number
    // stored while typing stays as it was.
    input.InjectText("x");
    Frames(2);
    EXPECT_EQ(PlayerSystem::GetZombieHpConfig(), 250) << "'250x' stores nothing";
}

TEST_F(MainPanelTest, EscapeClosesThePanelOnTopOrAsksBeforeLeaving) {
    Show(4);
    Tap("MainPanel/MissionButton");
    ASSERT_TRUE(Shown("DailyMissionPanel"));
    // The same key does different things by what is on top: here it closes the missions, with the
    // menu alone it asks about leaving, and with the question open it takes the question away.
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("DailyMissionPanel"));
    EXPECT_TRUE(Shown("MainPanel"));
    Key(engine::Key::Escape);
    ASSERT_TRUE(Shown("QuitPanel"));
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("QuitPanel")) << "Escape again stays";
    EXPECT_FALSE(world->QuitRequested());
    Key(engine::Key::Escape);
    // The question was opened once more by the key before. Leaving is requested by this button;
    // the earlier Escapes must not have asked for it.
    Tap("QuitPanel/Frame/LeaveButton");
    EXPECT_TRUE(world->QuitRequested());
}
