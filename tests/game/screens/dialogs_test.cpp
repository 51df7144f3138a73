// The challenge and unlock dialogs from their shipped templates, driven by taps at their
// buttons' screen positions: the challenge's reward, playing, taking and leaving it; the
// weapon announced on each showing, taking it (keeping a higher saved level) and leaving it,
// the turning showcase, and the mask that keeps touches from what lies under a dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/render_texture_image.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/special_level_panel.h"
#include "game/screens/unlock_panel.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::Define;
using game::GlobalConfig;
using game::PlayerSystem;
using game::SpecialLevelPanel;
using game::UIManager;
using game::UnlockPanel;

namespace {

// Each test opens a dialog through UIManager, taps at the screen centre of one of its buttons,
// lets frames pass and then reads the saved player state and the dialog's own fields. What a
// dialog offers comes from static values, CurrentSpecialLevel and WeaponID, which have to be set
// before it is opened. Closing hides a dialog and showing it again brings back the same object, so
// several tests check that the second showing is refreshed. Sixty frames make one second.
constexpr int Pistol = 201;
constexpr int CompactSMG = 205;    // model SMG5
constexpr int AssaultRifle = 207;  // model AssaultRifle

// Keeps every raise of the event with its arguments, in order, so a test can check both what was
// sent and that it was sent once.
struct SelectedGuns {
    std::vector<std::pair<int, bool>> raised;
    void PlayerSystem_EventRefreshSelectedGun(int weaponID, bool isResetRotate) { raised.emplace_back(weaponID, isResetRotate); }
};

// Each test starts with the pistol equipped at level 1 and 500 coins, and the sums expected below
// build on that: 500 and a reward of 1000 make 1500.
class DialogsTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        canvas = MakeCanvas();
        PlayerSystem::SetEquippedWeaponID(Pistol);
        PlayerSystem::SetWeaponLevel(Pistol, 1);
        PlayerSystem::SetCoin(500);
        // The event is static and outlives the fixture, while its listener is a member of it.
        PlayerSystem::EventRefreshSelectedGun.Subscribe(&selected, &SelectedGuns::PlayerSystem_EventRefreshSelectedGun);
    }
    void TearDown() override {
        // Dropping the subscription here keeps a later test from calling into a destroyed
        // listener.
        PlayerSystem::EventRefreshSelectedGun.Clear();
        GameFixture::TearDown();
    }

    template <class T>
    T* Open() {
        T* panel = UIManager::ShowPanel<T>();
        // EXPECT is used because gtest's ASSERT macros can only stand in functions that return
        // void.
        EXPECT_NE(panel, nullptr);
        Frames(1);
        return panel;
    }
    static engine::SceneObject& Child(engine::Component& panel, const std::string& path) {
        engine::SceneObject* found = panel.Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    static std::string TextOf(engine::Component& panel, const std::string& path) {
        return Child(panel, path).GetComponent<engine::Text>()->GetText();
    }
    // Press and release fall in separate frames, so the input system handles each in a frame of
    // its own.
    void Tap(glm::vec2 at) {
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(1);
    }
    // Taps the control and lets its press effect play out, so its action has run.
    void Press(engine::Component& panel, const std::string& path) {
        Tap(ScreenCentre(Child(panel, path)));
        Frames(30);
    }
    // The showcase's models that are shown.
    static std::vector<std::string> ShownModels(const UnlockPanel& panel) {
        // The names come out in the order of the guns list; empty entries and models switched off
        // are left out.
        std::vector<std::string> shown;
        for (const auto& gun : panel.guns)
            if (gun && gun->ActiveSelf()) shown.push_back(gun->Name());
        return shown;
    }

    engine::SceneObject* canvas = nullptr;
    SelectedGuns selected;
};

TEST_F(DialogsTest, TheChallengeOffersTheBestRowsCoins) {
    const std::pair<int, int> cases[] = {{-1, 1000}, {-2, 1200}, {-3, 1400}};
    // The dialog is opened for each level without being closed in between, so the level and coins
    // must be read anew on each showing.
    for (auto [level, coins] : cases) {
        PlayerSystem::CurrentSpecialLevel = level;
        // This checks the shipped table itself, so a changed reward fails here and is not mistaken
        // for a fault of the dialog.
        ASSERT_EQ(GlobalConfig::GetMissionReferenceByMaxStars(level)->StarsGoldReward, coins);
        SpecialLevelPanel* dialog = Open<SpecialLevelPanel>();
        EXPECT_EQ(dialog->levelID, level);
        EXPECT_EQ(dialog->coin, coins);
        // The label has two spaces after the X: level -2 reads "X  1200".
        EXPECT_EQ(TextOf(*dialog, "CoinText"), "X  " + std::to_string(coins));
        EXPECT_EQ(TextOf(*dialog, "Description"), GlobalConfig::GetMissionReferenceByMaxStars(level)->MissionDescription);
    }
}

TEST_F(DialogsTest, TakingTheChallengesCoinsWithoutPlayingPaysAndEndsTheOffer) {
    PlayerSystem::CurrentSpecialLevel = -1;
    SpecialLevelPanel* dialog = Open<SpecialLevelPanel>();
    Press(*dialog, "DoubleRewardsButton");
    // The saved amount and the static copy in memory must both have moved.
    EXPECT_EQ(PlayerSystem::GetCoin(), 1500);
    EXPECT_EQ(PlayerSystem::Coin, 1500);
    EXPECT_TRUE(PlayerSystem::GetIsCurrentChallengeLevelCompleted());
    EXPECT_FALSE(dialog->Object().ActiveSelf());
    EXPECT_EQ(PlayerSystem::SceneType, Define::SceneType::Normal);
}

TEST_F(DialogsTest, SkipAndCollectPaysOnceWhateverTheTaps) {
    PlayerSystem::CurrentSpecialLevel = -1;
    SpecialLevelPanel* dialog = Open<SpecialLevelPanel>();
    const glm::vec2 at = ScreenCentre(Child(*dialog, "DoubleRewardsButton"));
    Tap(at);
    Frames(13);  // the second tap 0.25 s after the first, before the first one's action
    Tap(at);
    // The wait is long enough for both taps' actions to run; a second payment would bring the sum
    // to 2500.
    Frames(40);
    EXPECT_EQ(PlayerSystem::GetCoin(), 1500);
}

TEST_F(DialogsTest, DismissingTheChallengeChangesNothing) {
    PlayerSystem::CurrentSpecialLevel = -2;
    SpecialLevelPanel* dialog = Open<SpecialLevelPanel>();
    Press(*dialog, "CloseButton");
    EXPECT_FALSE(dialog->Object().ActiveSelf());
    EXPECT_EQ(PlayerSystem::GetCoin(), 500);
    EXPECT_FALSE(PlayerSystem::GetIsCurrentChallengeLevelCompleted());
    EXPECT_EQ(PlayerSystem::SceneType, Define::SceneType::Normal);
    EXPECT_FALSE(world->SceneLoadPending());
    // Offered again, it is the same offer.
    EXPECT_EQ(Open<SpecialLevelPanel>(), dialog);
    EXPECT_EQ(TextOf(*dialog, "CoinText"), "X  1200");
}

TEST_F(DialogsTest, PlayingTheChallengeLoadsItsSceneAsASpecialLevel) {
    // Created before the tap and alive until the test ends, so it is there when the scene load
    // takes place in the loop.
    engine::SceneManager scenes{*world, assets, templates};
    PlayerSystem::CurrentSpecialLevel = -1;
    SpecialLevelPanel* dialog = Open<SpecialLevelPanel>();
    // Tap is used in place of Press because the loop below watches frame by frame and stops once
    // the scene has changed. The dialog is not touched after that point.
    Tap(ScreenCentre(Child(*dialog, "ChallengeButton")));
    // The press effect plays first; the scene changes at the end of the frame of the action.
    for (int frame = 0; frame < 40 && world->SceneName() != "-1"; ++frame) Frames(1);
    EXPECT_EQ(world->SceneName(), "-1");
    EXPECT_EQ(PlayerSystem::SceneType, Define::SceneType::Special);
    EXPECT_EQ(PlayerSystem::GetCoin(), 500) << "the challenge pays when it is played";
    EXPECT_FALSE(PlayerSystem::GetIsCurrentChallengeLevelCompleted());
}

TEST_F(DialogsTest, TheUnlockDialogShowsTheAnnouncedWeaponOnEveryShowing) {
    // The weapon is announced through a static value, set before the dialog opens because it is
    // read on showing.
    UnlockPanel::WeaponID = CompactSMG;
    UnlockPanel* dialog = Open<UnlockPanel>();
    ASSERT_TRUE(dialog->gunsGo);
    EXPECT_EQ(dialog->gunsGo->Name(), "Guns");
    EXPECT_EQ(dialog->gunsGo->GetTransform().Position(), glm::vec3(0, 10000, 0));
    ASSERT_EQ(dialog->guns.size(), GlobalConfig::GetWeaponList().size());
    // The models run parallel to the weapon list: index i in one is index i in the other.
    for (size_t i = 0; i < dialog->guns.size(); ++i) {
        ASSERT_TRUE(dialog->guns[i]) << GlobalConfig::GetWeaponList()[i]->Model;
        EXPECT_EQ(dialog->guns[i]->Name(), GlobalConfig::GetWeaponList()[i]->Model);
    }
    // Comparing the whole list also proves that no other model is showing.
    EXPECT_EQ(ShownModels(*dialog), std::vector<std::string>{"SMG5"});
    EXPECT_EQ(TextOf(*dialog, "WeaponName"), "Compact SMG");
    // The window shows what the showcase's camera draws.
    ASSERT_TRUE(dialog->gunsCamera);
    // The window and the camera must share one texture object; an equal copy would not show what
    // the camera draws.
    EXPECT_EQ(Child(*dialog, "Frame/Window/Gun").GetComponent<engine::RenderTextureImage>()->texture,
              dialog->gunsCamera->targetTexture);
    EXPECT_TRUE(dialog->gunsCamera->IsActiveAndEnabled());

    // Closed, the showcase stays where it is and its camera rests; the next announcement in the
    // same scene shows its own weapon on the same showcase.
    engine::SceneObject* showcase = dialog->gunsGo.Get();
    UIManager::ClosePanel<UnlockPanel>();
    EXPECT_TRUE(showcase->ActiveSelf());
    // Only the camera is switched off on closing; the showcase object stays active, which is why
    // the two are checked separately.
    EXPECT_FALSE(dialog->gunsCamera->Enabled());
    UnlockPanel::WeaponID = AssaultRifle;
    EXPECT_EQ(Open<UnlockPanel>(), dialog);
    // The second showing must reuse the showcase and not build another.
    EXPECT_EQ(dialog->gunsGo.Get(), showcase);
    EXPECT_EQ(ShownModels(*dialog), std::vector<std::string>{"AssaultRifle"});
    EXPECT_EQ(TextOf(*dialog, "WeaponName"), "Assault Rifle");
    EXPECT_TRUE(dialog->gunsCamera->IsActiveAndEnabled());
}

TEST_F(DialogsTest, TheTurntableTurnsTenDegreesASecond) {
    UnlockPanel::WeaponID = CompactSMG;
    UnlockPanel* dialog = Open<UnlockPanel>();
    ASSERT_TRUE(dialog->gunsTrans);
    const glm::vec3 start = dialog->gunsTrans->Forward();
    // 90 frames are 1.5 seconds, which at ten degrees a second is 15 degrees.
    Frames(90);
    const glm::vec3 now = dialog->gunsTrans->Forward();
    EXPECT_NEAR(now.y, 0, 1e-5) << "about the vertical axis only";
    // The angle comes from the dot product of the two directions, so it carries no sign and either
    // sense of turning passes. The clamp keeps rounding from pushing the value outside the range
    // of acos. One frame turns about 0.17 degrees, so the tolerance allows for a frame more or
    // less.
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(glm::dot(start, now), -1.0f, 1.0f))), 1.5f * 10, 0.3f);
}

TEST_F(DialogsTest, GettingTheWeaponOwnsAndEquipsItKeepingAHigherLevel) {
    // A weapon not yet owned is saved at 0 and rises to 1; one saved at 4 must not be set back to
    // 1.
    const std::pair<int, int> cases[] = {{0, 1}, {4, 4}};  // saved level, level after
    for (auto [saved, after] : cases) {
        PlayerSystem::SetWeaponLevel(CompactSMG, saved);
        // The pass before has equipped the SMG and raised the event, so both are reset; otherwise
        // the second pass could succeed on leftovers.
        PlayerSystem::SetEquippedWeaponID(Pistol);
        selected.raised.clear();
        UnlockPanel::WeaponID = CompactSMG;
        UnlockPanel* dialog = Open<UnlockPanel>();
        Press(*dialog, "GetItButton");
        EXPECT_EQ(PlayerSystem::GetWeaponLevel(CompactSMG), after) << "saved at level " << saved;
        EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), CompactSMG);
        // Exactly one raise, carrying the new weapon's ID and false for isResetRotate.
        EXPECT_EQ(selected.raised, (std::vector<std::pair<int, bool>>{{CompactSMG, false}}));
        EXPECT_FALSE(dialog->Object().ActiveSelf());
    }
}

TEST_F(DialogsTest, LeavingTheWeaponSavesNothing) {
    UnlockPanel::WeaponID = CompactSMG;
    UnlockPanel* dialog = Open<UnlockPanel>();
    Press(*dialog, "LostIt");
    EXPECT_FALSE(dialog->Object().ActiveSelf());
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(CompactSMG), 0);
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), Pistol);
    // The selection event stays silent as well, so its listeners are not told of a change that did
    // not happen.
    EXPECT_TRUE(selected.raised.empty());
}

TEST_F(DialogsTest, TheDimmedMaskKeepsTouchesFromWhatIsUnder) {
    // A full-screen button under the dialogs, as a menu's would be.
    engine::SceneObject* under = world->CreateObject("Under", canvas);
    auto* rect = under->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the rect over the whole parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    under->AddComponent<engine::Image>();
    int pressed = 0;
    under->AddComponent<game::ButtonEffect>()->AddListener([&pressed] { ++pressed; }, false);
    Frames(1);
    const glm::vec2 corner{20, 20};
    Tap(corner);
    // This first tap proves that the button can be reached at this point, so a count still at 1
    // later means the dialogs held the taps back.
    ASSERT_EQ(pressed, 1) << "the button under the dialogs takes a tap while no dialog is open";

    PlayerSystem::CurrentSpecialLevel = -1;
    Open<SpecialLevelPanel>();
    Tap(corner);
    // The first dialog is closed before the second opens, so each mask has to stop its tap alone.
    UIManager::ClosePanel<SpecialLevelPanel>();
    Open<UnlockPanel>();
    Tap(corner);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(canvas->Find("UnlockPanel")->ActiveSelf()) << "a tap on the mask closes nothing";
}

}  // namespace
