// The result screen from its shipped template over the shipped tables, its buttons pressed
// through pointer events at their screen positions: stars and coins per kill count, what is
// saved, the double reward, the first win's fragments and the unlock dialog they open, the
// defeat with its revive and replay, the challenge, and a level whose rows cannot pay.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/settlement_panel.h"
#include "game/screens/unlock_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::Define;
using game::PlayerSystem;
using game::SettlementPanel;
using game::UIManager;

namespace {

// Counts calls instead of keeping a flag, so a test can tell one revive event per press from two.
struct ReviveCounter {
    int revives = 0;
    void PlayerSystem_EventRevive() { ++revives; }
};

// Runs the panel in a world with a canvas and no battle: a test sets the static player state,
// opens the panel through Show, then reads its children by path or taps them. Kill counts, coins
// and level are plain state of PlayerSystem, so what one showing changes is still there for the
// next one in the same test.
class SettlementPanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeCanvas();
        PlayerSystem::CurrentLevel = 1;
        PlayerSystem::SetCoin(1000);
        PlayerSystem::SetIsFirstPassLevel(1, false);  // the first win's reward has its own tests
    }
    void TearDown() override {
        // Subscribers are registered by address, and the counter in the revive test is a local
        // that is already gone when this runs, so the event must not keep it for a later test.
        PlayerSystem::EventRevive.Clear();
        game::Conf::InitConfSettings();  // tests that edit the tables leave them as shipped
        GameFixture::TearDown();
    }
    SettlementPanel& Show(bool won, int kills) {
        // The kill count has to be in place before the panel opens: the reward is worked out on
        // showing, and the coins are already paid when this method returns.
        PlayerSystem::KillTotalCount = kills;
        SettlementPanel* panel = UIManager::ShowPanel<SettlementPanel>(won);
        EXPECT_NE(panel, nullptr);
        Frames(1);
        return *panel;
    }
    engine::SceneObject& Child(SettlementPanel& panel, const std::string& path) {
        engine::SceneObject* found = panel.Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string TextOf(SettlementPanel& panel, const std::string& path) {
        return Child(panel, path).GetComponent<engine::Text>()->GetText();
    }
    // Asks for the whole chain of parents, so a child that is itself active under a hidden parent
    // counts as not shown.
    bool Shown(SettlementPanel& panel, const std::string& path) { return Child(panel, path).ActiveInHierarchy(); }
    int StarsShown(SettlementPanel& panel) {
        int n = 0;
        // Adds one for each visible star among "Stars/0" to "Stars/2", so the result lies in 0..3.
        // It does not check which of them are lit.
        for (int i = 0; i < 3; ++i) n += Shown(panel, "Stars/" + std::to_string(i));
        return n;
    }
    void Press(SettlementPanel& panel, const std::string& path) {
        // Corners 0 and 2 are diagonally opposite, so their average is the button's centre. Down
        // and Up go in on separate frames, so that the UI sees a press and then a release.
        auto corners = Child(panel, path).GetComponent<engine::RectTransform>()->WorldCorners();
        const glm::vec2 at = glm::vec2(corners[0] + corners[2]) / 2.0f;
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(30);  // the button's press effect plays before its action
    }
    // Level 1's mission rows replaced by `edit` of each.
    template <class Edit>
    void EditLevelOneRows(Edit edit) {
        // The rows are copied by value first, because Clear empties the very table the loop reads.
        // Then they go back in their old order: rows of other levels untouched, those of level 1
        // after `edit` has changed the copy in place. An `edit` that returns false drops its row.
        std::vector<game::MissionReference> rows;
        for (const auto& row : game::Conf::MissionReference) rows.push_back(*row);
        game::Conf::MissionReference.Clear();
        for (auto& row : rows)
            if (row.LevelID != 1 || edit(row)) game::Conf::MissionReference.Add(row);
    }
};

}  // namespace

TEST_F(SettlementPanelTest, AVictoryPaysTheStarsAndCoinsItsKillsEarned) {
    // The kill counts sit on both sides of the step from one star to two (4 and 5), on a
    // three-star count (8), and far above it (30), where the reward stays the same. The shown
    // stars stay centred 110 apart, so the first one stands at -55 * (stars - 1): 0, -55, -110.
    struct Case {
        int kills, stars, coins;
        float star0x;
    } cases[] = {{4, 1, 100, 0}, {5, 2, 150, -55}, {8, 3, 200, -110}, {30, 3, 200, -110}};
    for (const Case& c : cases) {
        // Needed in each round, since the victory before it has moved the current level on to 2.
        PlayerSystem::CurrentLevel = 1;
        const int before = PlayerSystem::GetCoin();
        SettlementPanel& panel = Show(true, c.kills);
        EXPECT_EQ(StarsShown(panel), c.stars) << c.kills << " kills";
        EXPECT_FLOAT_EQ(Child(panel, "Stars/0").GetTransform().LocalPosition().x, c.star0x);
        // The balance is checked before the 40 frames below and the labels after them: the money
        // is paid at once, while the number on screen takes time to climb.
        EXPECT_EQ(PlayerSystem::GetCoin(), before + c.coins) << "paid while shown";
        Frames(40);
        EXPECT_EQ(TextOf(panel, "Coin/Text"), std::to_string(c.coins)) << "counted up";
        EXPECT_EQ(TextOf(panel, "HaveCoin/Text"), std::to_string(before + c.coins));
        EXPECT_EQ(TextOf(panel, "MissionComplete/Level"), "LEVEL  1");
        EXPECT_EQ(PlayerSystem::CurrentLevel, 2) << "Next Mission plays the next level";
        EXPECT_TRUE(Shown(panel, "NextMissionButton"));
        EXPECT_EQ(TextOf(panel, "NextMissionButton/Text"), "Next Mission");
        EXPECT_FALSE(Shown(panel, "ReviveButton"));
        EXPECT_FALSE(Shown(panel, "MissionFailed"));
        EXPECT_FALSE(Shown(panel, "WeaponItem")) << "not a first win";
        UIManager::ClosePanel<SettlementPanel>();
    }
    // One passed stage for each of the four victories above.
    EXPECT_EQ(PlayerSystem::GetDailyMission(Define::DailyMissionID::PassStageTimes), 4);
}

TEST_F(SettlementPanelTest, SavedStarsOnlyRise) {
    PlayerSystem::SetStars(1, 2);
    Show(true, 8);
    EXPECT_EQ(PlayerSystem::GetStars(1), 3);
    UIManager::ClosePanel<SettlementPanel>();
    // The first win moved on to level 2; without this the second win would be stored there and
    // prove nothing about level 1. Its 0 kills are below the 5 that earn two stars, so a plain
    // overwrite would lower the saved 3.
    PlayerSystem::CurrentLevel = 1;
    Show(true, 0);
    EXPECT_EQ(PlayerSystem::GetStars(1), 3);
}

TEST_F(SettlementPanelTest, TheDoubleRewardPaysOnceMore) {
    SettlementPanel& panel = Show(true, 8);
    Frames(40);
    // Taken after the win's own 200, so from 1000 coins this is 1200, and the press brings it to
    // 1400. The "Coin" label shows what this showing earned, 200 + 200 = 400, and "HaveCoin" shows
    // the balance.
    const int afterWin = PlayerSystem::GetCoin();
    Press(panel, "DoubleRewardsButton");
    EXPECT_EQ(PlayerSystem::GetCoin(), afterWin + 200);
    EXPECT_FALSE(Shown(panel, "DoubleRewardsButton")) << "once per showing";
    Frames(40);
    EXPECT_EQ(TextOf(panel, "Coin/Text"), "400");
    EXPECT_EQ(TextOf(panel, "HaveCoin/Text"), std::to_string(afterWin + 200));
}

TEST_F(SettlementPanelTest, AFirstWinFillsTheFragmentsThenOpensTheWayOnAndTheUnlockDialog) {
    // Level 1's first win pays 10 fragments of weapon 202, which needs 20.
    PlayerSystem::SetIsFirstPassLevel(1, true);
    SettlementPanel& panel = Show(true, 0);
    EXPECT_TRUE(Shown(panel, "WeaponItem"));
    EXPECT_FALSE(Shown(panel, "NextMissionButton")) << "not before the fragments are counted";
    // The mark is cleared as soon as the win is shown, so playing the level again does not count
    // as a first win.
    EXPECT_FALSE(PlayerSystem::GetIsFirstPassLevel(1));
    EXPECT_EQ(PlayerSystem::GetWeaponFragment(202), 10) << "saved with the win; the bar only shows it";
    // Together with the frame inside Show this is about one second at 60 frames a second, with the
    // bar still moving. The 65 frames after it take the count past its end, at 10 of 20 fragments,
    // or 50%.
    Frames(60);
    EXPECT_NE(TextOf(panel, "WeaponItem/Fragment"), "50%TO UNLOCK NEW WEAPON") << "still filling";
    Frames(65);
    EXPECT_EQ(TextOf(panel, "WeaponItem/Fragment"), "50%TO UNLOCK NEW WEAPON");
    EXPECT_NEAR(Child(panel, "WeaponItem/Icon/SliderImage").GetComponent<engine::Image>()->fillAmount, 0.5f, 0.01f);
    EXPECT_TRUE(Shown(panel, "NextMissionButton"));
    // The unlock dialog would be a sibling of this panel under the same parent. It may not have
    // been created yet, so both a missing object and an inactive one pass.
    engine::SceneObject* unlock = panel.Object().Parent()->Find(game::UnlockPanel::ClassName);
    EXPECT_TRUE(!unlock || !unlock->ActiveSelf()) << "half the fragments open nothing";

    // The second level's first win completes them.
    UIManager::ClosePanel<SettlementPanel>();
    PlayerSystem::CurrentLevel = 2;
    PlayerSystem::SetIsFirstPassLevel(2, true);
    Show(true, 0);
    // As long as the two waits above together (60 + 65), since the dialog opens after the bar has
    // filled. The 10 fragments saved before plus 10 from this level make the 20 that the weapon
    // needs.
    Frames(125);
    EXPECT_EQ(PlayerSystem::GetWeaponFragment(202), 20);
    EXPECT_EQ(game::UnlockPanel::WeaponID, 202);
    unlock = panel.Object().Parent()->Find(game::UnlockPanel::ClassName);
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->ActiveSelf());
}

TEST_F(SettlementPanelTest, AFirstWinWithNoFragmentsToGatherOpensTheWayOnAtOnce) {
    // Returning true keeps each row in the table; just its first-win reward changes, so stars and
    // coins are paid as before.
    EditLevelOneRows([](game::MissionReference& row) {
        row.FirstRewardItem = 201;  // the starting pistol needs no fragments
        return true;
    });
    PlayerSystem::SetIsFirstPassLevel(1, true);
    SettlementPanel& panel = Show(true, 0);
    EXPECT_TRUE(Shown(panel, "NextMissionButton"));
    EXPECT_FALSE(Shown(panel, "WeaponItem"));
}

TEST_F(SettlementPanelTest, AVictoryNoRowPaysForShowsNoStarsNoCoinsAndSaysWhy) {
    EditLevelOneRows([](game::MissionReference& row) {
        // Puts the kill count that each row of level 1 asks for out of reach, so 3 kills match
        // none of them.
        row.Count += 100;
        return true;
    });
    const int before = PlayerSystem::GetCoin();
    // Must exist before the panel is shown, because the message is logged during the showing.
    engine::LogCapture log;
    SettlementPanel& panel = Show(true, 3);
    EXPECT_EQ(StarsShown(panel), 0);
    EXPECT_EQ(PlayerSystem::GetCoin(), before);
    EXPECT_FALSE(Shown(panel, "DoubleRewardsButton"));
    // The way on stays open even when nothing can be paid, so the player is not stuck on this
    // screen.
    EXPECT_TRUE(Shown(panel, "NextMissionButton"));
    EXPECT_TRUE(log.Contains("level 1 has no mission row for 3 kills")) << log.Text();
}

TEST_F(SettlementPanelTest, ADefeatOffersTheReviveAndTheWinAfterItIsWhole) {
    ReviveCounter counter;
    PlayerSystem::EventRevive.Subscribe(&counter, &ReviveCounter::PlayerSystem_EventRevive);
    // NowDistance is the part still ahead: (200 - 50) / 200 = 0.75, shown as 75%.
    PlayerSystem::AllDistance = 200;
    PlayerSystem::NowDistance = 50;
    SettlementPanel& panel = Show(false, 7);
    EXPECT_EQ(TextOf(panel, "FailedFrame/Text"), "75%   COMPLETED");
    EXPECT_EQ(TextOf(panel, "MissionFailed/Score"), "SCORE:  7");
    EXPECT_EQ(TextOf(panel, "NextMissionButton/Text"), "NO, THANKS");
    EXPECT_FALSE(Child(panel, "NextMissionButton").GetComponent<engine::Image>()->Enabled()) << "a plain link";
    EXPECT_EQ(StarsShown(panel), 0);
    EXPECT_FALSE(Shown(panel, "Coin"));
    EXPECT_FALSE(Shown(panel, "DoubleRewardsButton"));
    EXPECT_FALSE(Shown(panel, "MissionComplete"));
    EXPECT_EQ(PlayerSystem::CurrentLevel, 1);

    Press(panel, "ReviveButton");
    EXPECT_EQ(counter.revives, 1);
    EXPECT_FALSE(panel.Object().ActiveSelf());

    // The same panel object is shown again, as the next check proves, so whatever the defeat
    // switched off or on, such as the button's image and the failed frame, has to be set back by
    // the victory.
    SettlementPanel& again = Show(true, 8);
    EXPECT_EQ(&again, &panel);
    EXPECT_EQ(StarsShown(panel), 3);
    EXPECT_TRUE(Shown(panel, "MissionComplete"));
    EXPECT_FALSE(Shown(panel, "MissionFailed"));
    EXPECT_FALSE(Shown(panel, "FailedFrame"));
    EXPECT_TRUE(Child(panel, "NextMissionButton").GetComponent<engine::Image>()->Enabled());
}

TEST_F(SettlementPanelTest, NoThanksReplaysTheLevelAndNextMissionPlaysTheNext) {
    // The scene is named after the level it plays. A normal win has moved the current level from 3
    // to 4 by the time the button is pressed; a defeat or a challenge leaves it at 3.
    struct Case {
        bool won;
        Define::SceneType type;
        const char* scene;
    } cases[] = {{false, Define::SceneType::Normal, "3"},
                 {true, Define::SceneType::Normal, "4"},
                 // A challenge leads back to the normal level it interrupted, won or not.
                 {true, Define::SceneType::Special, "3"},
                 {false, Define::SceneType::Special, "3"}};
    for (const Case& c : cases) {
        // Pressing the button loads a battle scene into the world, so each case starts with a
        // fresh one, with its own scene manager and canvas.
        world = std::make_unique<engine::World>(1);
        engine::Templates templatesForScenes{assets};
        engine::SceneManager scenes(*world, assets, templatesForScenes);
        MakeCanvas();
        PlayerSystem::CurrentLevel = 3;
        PlayerSystem::SetIsFirstPassLevel(3, false);
        PlayerSystem::IsBackToMainScene = true;  // the title has run: the battle stays
        PlayerSystem::SceneType = c.type;
        SettlementPanel& panel = Show(c.won, 0);
        Press(panel, "NextMissionButton");
        EXPECT_EQ(world->SceneName(), c.scene) << (c.won ? "next mission" : "no, thanks");
        EXPECT_EQ(PlayerSystem::SceneType, Define::SceneType::Normal);
        // The templates and the scene manager are locals of this round and would die before the
        // fixture's world, so the world goes first, while they still exist.
        world.reset();
    }
}

TEST_F(SettlementPanelTest, TheDoubleRewardPaysOnceWhateverTheTaps) {
    SettlementPanel& panel = Show(true, 8);
    Frames(40);
    const int afterWin = PlayerSystem::GetCoin();
    // A second tap 0.25 s after the first lands while the first one's action is still pending.
    const glm::vec2 at = ScreenCentre(Child(panel, "DoubleRewardsButton"));
    engine::Input& input = world->GetSystem<engine::Input>();
    // Press is not used here because it waits 30 frames, long enough for the first action to run.
    // Each tap takes 1 + 14 = 15 frames, and the position is measured once beforehand, as the
    // button may be hidden by the second tap.
    for (int tap = 0; tap < 2; ++tap) {
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(14);
    }
    Frames(40);
    EXPECT_EQ(PlayerSystem::GetCoin(), afterWin + 200);
}

TEST_F(SettlementPanelTest, AChallengePaysItsOwnRewardAndLeavesTheNormalLevelsAlone) {
    // A level-15 save, with the challenge of level 15 due.
    PlayerSystem::CurrentLevel = 15;
    PlayerSystem::SetCurrentMaxLevel(15);
    PlayerSystem::CurrentSpecialLevel = -1;
    // Read from the shipped table under the challenge's negative level number, so the test follows
    // the table when the reward there is changed.
    const int offered = game::GlobalConfig::GetMissionReferenceByMaxStars(-1)->StarsGoldReward;
    // Flattens the state of the normal levels into one list, stars and first-win mark for levels 1
    // to 20 and then the highest and current level, so that a single comparison covers all 42
    // values.
    auto normalKeys = [] {
        std::vector<long long> keys;
        for (int level = 1; level <= 20; ++level)
            keys.insert(keys.end(), {PlayerSystem::GetStars(level), PlayerSystem::GetIsFirstPassLevel(level) ? 1LL : 0LL});
        keys.push_back(PlayerSystem::GetCurrentMaxLevel());
        keys.push_back(PlayerSystem::CurrentLevel);
        return keys;
    };
    const auto before = normalKeys();
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        // Showing the result marks the challenge done, so without this reset the second round
        // would pass on the mark left by the first. Both rounds also set the scene type again
        // before showing.
        PlayerSystem::SetIsCurrentChallengeLevelCompleted(false);
        PlayerSystem::SceneType = Define::SceneType::Special;
        const int coins = PlayerSystem::GetCoin();
        SettlementPanel& panel = Show(won, 30);
        Frames(40);
        EXPECT_TRUE(PlayerSystem::GetIsCurrentChallengeLevelCompleted());
        // A lost challenge pays nothing even with 30 kills; a won one pays its table reward once,
        // and a second time if the double button is pressed.
        EXPECT_EQ(PlayerSystem::GetCoin(), coins + (won ? offered : 0));
        if (won) {
            EXPECT_EQ(TextOf(panel, "MissionComplete/Level"), "CHALLENGE");
            EXPECT_EQ(TextOf(panel, "Coin/Text"), std::to_string(offered));
            Press(panel, "DoubleRewardsButton");
            EXPECT_EQ(PlayerSystem::GetCoin(), coins + 2 * offered) << "doubled when chosen";
        }
        EXPECT_EQ(normalKeys(), before) << "no normal level's stars, first win, highest level or place moved";
        UIManager::ClosePanel<SettlementPanel>();
    }
}

TEST_F(SettlementPanelTest, AChallengeIsMarkedDoneWonOrLost) {
    for (bool won : {false, true}) {
        PlayerSystem::SetIsCurrentChallengeLevelCompleted(false);
        PlayerSystem::SceneType = Define::SceneType::Special;
        // With 0 kills, the mark cannot depend on having earned any by shooting.
        SettlementPanel& panel = Show(won, 0);
        EXPECT_TRUE(PlayerSystem::GetIsCurrentChallengeLevelCompleted()) << (won ? "won" : "lost");
        if (won) {
            EXPECT_EQ(TextOf(panel, "MissionComplete/Level"), "CHALLENGE");
        }
        UIManager::ClosePanel<SettlementPanel>();
    }
}

TEST(SettlementPercentTest, WholePercentsRounded) {
    EXPECT_EQ(SettlementPanel::Percent(0.374), "37%");
    // 0.375 is exact in binary, so this is a true tie at 37.5, and it goes up to 38, while 37.4
    // above goes down to 37.
    EXPECT_EQ(SettlementPanel::Percent(0.375), "38%");
    EXPECT_EQ(SettlementPanel::Percent(1.0), "100%");
    EXPECT_EQ(SettlementPanel::Percent(0.0), "0%");
}
