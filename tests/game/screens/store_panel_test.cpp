// The armory from its shipped templates, driven by taps at its controls' screen positions:
// buying and upgrading for exactly the price (and not a coin less), the top level, choosing
// and equipping a tile, a locked tile, taking a weapon whose fragments are complete, the
// properties against the next level, and the turning showcase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/platform_host.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/store_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::GlobalConfig;
using game::PlayerSystem;
using game::StorePanel;
using game::UIManager;

namespace {

// These ids also build names used below: a tile is found by its id under ScrollRect/Content, and
// analytics events carry it, as in "armory_203_select".
constexpr int Pistol = 201;    // level 1 → 2 costs 200; level 0 (not owned) costs 260
constexpr int Revolver = 202;  // needs 20 fragments
constexpr int SMG = 203;
constexpr int SawnOff = 204;      // needs 30 fragments
constexpr int BattleRifle = 208;  // the bonus gun; level 0 → 1 costs 3600

// Stands in for the platform and keeps the names given to LogAppEvent, so a test can ask
// afterwards what was reported. Design events and the vibration calls do nothing.
class AnalyticsHost final : public engine::PlatformHost {
public:
    std::vector<std::string> events;
    void CallActivity(const std::string&, const std::string&) override {}
    void InitAnalytics() override {}
    void ActivateAppEvents() override {}
    void LogAppEvent(const std::string& name) override { events.push_back(name); }
    void LogDesignEvent(const std::string&, double) override {}
    bool HasVibrator() override { return false; }
    void Vibrate(long long) override {}
    void VibrateDefault() override {}
    void CancelVibration() override {}
    bool Sent(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
};

// Records the two weapon events in the order they are raised. Tests compare the whole vectors, so
// an event raised twice fails just as a missing one does.
struct Raised {
    std::vector<std::pair<int, bool>> selected;
    std::vector<int> changed;
    void PlayerSystem_EventRefreshSelectedGun(int weaponID, bool isResetRotate) { selected.emplace_back(weaponID, isResetRotate); }
    // Keeps the weapon id alone; the other three arguments are not checked by these tests.
    void PlayerSystem_EventChangeWeapon(int weaponID, bool, bool, int) { changed.push_back(weaponID); }
};

class StorePanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The platform gets a pointer to a member of this fixture, so TearDown must take it back
        // before the fixture is destroyed.
        engine::PlatformHost::SetCurrent(&host);
        MakeCanvas();
        PlayerSystem::CurrentLevel = 4;
        PlayerSystem::IsCompleteUpgradeGunGuide = true;
        // The common starting point is an owned, equipped pistol. Tests that expect a choice to be
        // refused check that the pistol is still the equipped weapon.
        PlayerSystem::SetWeaponLevel(Pistol, 1);
        PlayerSystem::SetEquippedWeaponID(Pistol);
    }
    void TearDown() override {
        // The events are static and outlive the test, while `raised` dies with it. Clearing them
        // drops the subscriptions that point to it.
        PlayerSystem::EventRefreshSelectedGun.Clear();
        PlayerSystem::EventChangeWeapon.Clear();
        world.reset();
        engine::PlatformHost::SetCurrent(nullptr);
        GameFixture::TearDown();
    }

    // Opens the armory and lets its first active frame build the showcase and the tiles.
    void Open(int coins) {
        // SetCoin adds to the balance rather than replacing it, so the balance is zeroed first.
        // Without this, Open(200) on a balance of 50 would start the test with 250.
        PlayerSystem::Coin = 0;
        PlayerSystem::SetCoin(coins);
        panel = UIManager::ShowPanel<StorePanel>();
        ASSERT_NE(panel, nullptr);
        Frames(2);
        // Subscribed after the panel has opened and settled, so whatever is raised while opening
        // is not recorded and the vectors hold what the test's own taps cause.
        PlayerSystem::EventRefreshSelectedGun.Subscribe(&raised, &Raised::PlayerSystem_EventRefreshSelectedGun);
        PlayerSystem::EventChangeWeapon.Subscribe(&raised, &Raised::PlayerSystem_EventChangeWeapon);
    }
    engine::SceneObject& Child(const std::string& path) {
        engine::SceneObject* found = panel->Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string TextOf(const std::string& path) { return Child(path).GetComponent<engine::Text>()->GetText(); }
    // Asks for the whole chain of parents, so a control under a hidden parent counts as hidden.
    // Checks through ActiveSelf look at the object's own flag instead.
    bool Shown(const std::string& path) { return Child(path).ActiveInHierarchy(); }
    float Fill(const std::string& path) { return Child(path).GetComponent<engine::Image>()->fillAmount; }
    engine::SceneObject& Tile(int weaponID) { return Child("ScrollRect/Content/" + std::to_string(weaponID)); }
    static glm::vec2 ScreenCentre(engine::SceneObject& object) {
        // Averages corners 0 and 2 of the rectangle, and the result is used directly as a pointer
        // position. Corners at (100, 200) and (300, 260) give (200, 230).
        auto corners = object.GetComponent<engine::RectTransform>()->WorldCorners();
        return glm::vec2(corners[0] + corners[2]) / 2.0f;
    }
    // Taps the control and lets its press effect play out, so its action has run.
    void Press(engine::SceneObject& control) {
        // The point is worked out once, before the press, so down and up land on the same spot.
        // The frame between them lets the panel see a press and then a release.
        const glm::vec2 at = ScreenCentre(control);
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(30);
    }
    void Press(const std::string& path) { Press(Child(path)); }
    // Lists the active models in the order of `guns`, passing over empty slots. Comparing the
    // result with a single name therefore also proves that the other models are hidden.
    std::vector<std::string> ShownModels() const {
        std::vector<std::string> shown;
        for (const auto& gun : panel->guns)
            if (gun && gun->ActiveSelf()) shown.push_back(gun->Name());
        return shown;
    }

    AnalyticsHost host;
    Raised raised;
    StorePanel* panel = nullptr;
};

// A starting state and the state expected after one tap on the upgrade button. `what` becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct CoinCase {
    const char* what;
    int weapon, level, coins;
    const char* button;  // the upgrade button's word
    int levelAfter, coinsAfter;
};

class StorePanelCoins : public StorePanelTest, public testing::WithParamInterface<CoinCase> {};

}  // namespace

TEST_P(StorePanelCoins, TheUpgradeTakesExactlyItsPriceOrNothing) {
    const CoinCase& c = GetParam();
    // Overrides the fixture's pistol before the panel opens. For the battle rifle this gives a
    // weapon that is equipped at level 0, which is what makes the button say "Purchase".
    PlayerSystem::SetWeaponLevel(c.weapon, c.level);
    PlayerSystem::SetEquippedWeaponID(c.weapon);
    // A level's row holds the price of leaving that level: the pistol's row 1 says 200, which pays
    // for level 2.
    const int price = GlobalConfig::GetWeaponLevelReference(c.weapon, c.level)->Price;
    Open(c.coins);
    EXPECT_EQ(TextOf("UpgradeButton/Text"), c.button);
    EXPECT_EQ(TextOf("UpgradeButton/Price/Text"), std::to_string(price));
    // Strictly less, so having exactly the price is enough: 200 coins against 200 is not short,
    // 199 is. The colour check reads a green channel below one half as red.
    const bool short_ = c.coins < price;
    // The red price is the only sign that the coins fall short.
    EXPECT_EQ(Child("UpgradeButton/Price/Text").GetComponent<engine::Text>()->GetColor().g < 0.5f, short_);

    Press("UpgradeButton");
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(c.weapon), c.levelAfter);
    EXPECT_EQ(PlayerSystem::GetCoin(), c.coinsAfter);
    EXPECT_EQ(TextOf("Coin/Text"), std::to_string(c.coinsAfter));
    EXPECT_EQ(TextOf("Message/Level"), "LEVEL: " + std::to_string(c.levelAfter));
    // The upgrade event must be reported when the purchase goes through and must be absent when
    // the coins fall short.
    EXPECT_EQ(host.Sent("armory_" + std::to_string(c.weapon) + "_upgrade"), !short_);
    // What follows holds after a purchase: the weapon is equipped, one change event was raised,
    // the button says "Upgrade" even if it said "Purchase" before, and the price comes from the
    // new level's row.
    if (short_) return;
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), c.weapon);
    EXPECT_EQ(raised.changed, std::vector<int>{c.weapon});
    EXPECT_EQ(TextOf("UpgradeButton/Text"), "Upgrade");
    EXPECT_EQ(TextOf("UpgradeButton/Price/Text"),
              std::to_string(GlobalConfig::GetWeaponLevelReference(c.weapon, c.levelAfter)->Price));
}

// Two weapons, each tried with exactly the price and with one coin less, which pins the comparison
// at its boundary.
INSTANTIATE_TEST_SUITE_P(
    Coins, StorePanelCoins,
    testing::Values(CoinCase{"UpgradeWithExactlyThePrice", Pistol, 1, 200, "Upgrade", 2, 0},
                    CoinCase{"UpgradeOneCoinShort", Pistol, 1, 199, "Upgrade", 1, 199},
                    // The bonus gun carried on trial (equipped, not owned) is bought for coins.
                    CoinCase{"PurchaseWithExactlyThePrice", BattleRifle, 0, 3600, "Purchase", 1, 0},
                    CoinCase{"PurchaseOneCoinShort", BattleRifle, 0, 3599, "Purchase", 0, 3599}),
    [](const testing::TestParamInfo<CoinCase>& info) { return info.param.what; });

TEST_F(StorePanelTest, TheTopLevelShowsMaxInsteadOfTheUpgrade) {
    PlayerSystem::SetWeaponLevel(Pistol, 10);
    // Far more coins than needed, so a refused upgrade can't be put down to a lack of money.
    Open(100000);
    EXPECT_TRUE(Shown("MaxLevel"));
    EXPECT_FALSE(Shown("UpgradeButton"));
    Press("MaxLevel");
    PlayerSystem::OnGuideUpgradeGun();  // the tutorial's way in buys nothing either
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(Pistol), 10);
    EXPECT_EQ(PlayerSystem::GetCoin(), 100000);
    // At the top both bars stand at the present values.
    EXPECT_FLOAT_EQ(Fill("Message/Damage/Histogram/CurrentLevel"), Fill("Message/Damage/Histogram/NextLevel"));
}

TEST_F(StorePanelTest, PropertiesShowThisLevelAgainstTheNext) {
    PlayerSystem::SetWeaponLevel(Pistol, 2);  // 13 damage, 12 bullets, 9.5% head shots; next 17, 13, 10.5%
    Open(0);
    EXPECT_EQ(TextOf("Message/Level"), "LEVEL: 2");
    EXPECT_EQ(TextOf("Message/Damage"), "Damage\n13");
    EXPECT_EQ(TextOf("Message/Range"), "BulletCount\n12");
    EXPECT_EQ(TextOf("Message/HeadShot"), "Headshot\n9.5%");
    // A bar's fill is the value over a fixed full scale: 500 for damage, 50 for bullets. Head
    // shots count in tenths of a percent over 1000, so 10.5% is 105 / 1000. The gain is the
    // difference between the levels, 17 - 13 = 4.
    EXPECT_FLOAT_EQ(Fill("Message/Damage/Histogram/CurrentLevel"), 13 / 500.0f);
    EXPECT_FLOAT_EQ(Fill("Message/Damage/Histogram/NextLevel"), 17 / 500.0f);
    EXPECT_FLOAT_EQ(Fill("Message/Range/Histogram/NextLevel"), 13 / 50.0f);
    EXPECT_FLOAT_EQ(Fill("Message/HeadShot/Histogram/NextLevel"), 105 / 1000.0f);
    EXPECT_EQ(TextOf("Message/Damage/Gain"), "+4");
    EXPECT_EQ(TextOf("Gun/Name"), "Pistol");
}

TEST_F(StorePanelTest, ChoosingAnOwnedTileEquipsItOnce) {
    PlayerSystem::SetWeaponLevel(SMG, 1);
    Open(0);
    EXPECT_TRUE(Shown("Equipped"));
    // Checked before the tap so that the later checks prove the mark moved from the pistol's tile
    // to the SMG's.
    EXPECT_TRUE(Tile(Pistol).Find("Equipped")->ActiveSelf());
    Press(Tile(SMG));
    EXPECT_EQ(raised.selected, (std::vector<std::pair<int, bool>>{{SMG, true}}));
    EXPECT_EQ(raised.changed, std::vector<int>{SMG});
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), SMG);  // saved
    EXPECT_TRUE(host.Sent("armory_203_select"));
    EXPECT_EQ(ShownModels(), std::vector<std::string>{"SMG2"});
    EXPECT_TRUE(Shown("Equipped"));
    EXPECT_TRUE(Tile(SMG).Find("Selected")->ActiveSelf());
    EXPECT_TRUE(Tile(SMG).Find("Equipped")->ActiveSelf());
    EXPECT_FALSE(Tile(Pistol).Find("Equipped")->ActiveSelf());

    Press(Tile(SMG));  // already chosen
    // `selected` was not cleared after the first tap, so a size of 1 means the second tap raised
    // nothing.
    EXPECT_EQ(raised.selected.size(), 1u);
}

TEST_F(StorePanelTest, ALockedTileCannotBeChosen) {
    PlayerSystem::SetWeaponFragment(SawnOff, 12);
    Open(0);
    engine::SceneObject& tile = Tile(SawnOff);
    EXPECT_TRUE(tile.Find("Locked")->ActiveSelf());
    // Fragments held over fragments needed. With 12 of 30 the weapon stays locked, and the tap
    // below must neither select nor equip it.
    EXPECT_EQ(tile.Find<engine::Text>("Locked/Text")->GetText(), "12/30");
    EXPECT_TRUE(tile.Find<engine::Image>("Icon")->IsGray());
    Press(tile);
    EXPECT_TRUE(raised.selected.empty());
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), Pistol);
}

TEST_F(StorePanelTest, CompleteFragmentsOfferTheWeaponForFreeOnce) {
    // Exactly the number needed, so the tile must change from locked to ready at 20 and not above
    // it.
    PlayerSystem::SetWeaponFragment(Revolver, 20);
    Open(50);
    EXPECT_TRUE(Tile(Revolver).Find("Ready")->ActiveSelf());
    EXPECT_FALSE(Tile(Revolver).Find("Locked")->ActiveSelf());
    Press(Tile(Revolver));
    EXPECT_TRUE(Shown("GetItButton"));
    EXPECT_FALSE(Shown("UpgradeButton"));
    EXPECT_FALSE(Shown("Message"));
    EXPECT_FALSE(Shown("Equipped"));
    EXPECT_EQ(ShownModels(), std::vector<std::string>{"Revolver1"});
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), Pistol);  // not owned: not equipped yet

    // A second tap between 0.2 s and 0.3 s runs the action twice; it gives nothing more.
    const glm::vec2 at = ScreenCentre(Child("GetItButton"));
    // Press would wait 30 frames after the release, too long for this. Here the second down comes
    // 1 + 14 = 15 frames after the first, which is 0.25 s at 60 frames a second.
    for (int tap = 0; tap < 2; ++tap) {
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(14);
    }
    Frames(30);
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(Revolver), 1);
    // The weapon came from fragments, so the 50 coins are untouched even though the action ran
    // twice.
    EXPECT_EQ(PlayerSystem::GetCoin(), 50);
    EXPECT_EQ(PlayerSystem::GetEquippedWeaponID(), Revolver);
    EXPECT_FALSE(Shown("GetItButton"));
    EXPECT_TRUE(Shown("Message"));
    EXPECT_TRUE(Shown("Equipped"));
    EXPECT_EQ(TextOf("Message/Level"), "LEVEL: 1");
    EXPECT_FALSE(Tile(Revolver).Find("Ready")->ActiveSelf());

    // Taking it again (the unlock dialog's way) keeps a level it has been upgraded to since.
    PlayerSystem::SetWeaponLevel(Revolver, 4);
    // Calls Buy directly, without the button. The level must stay 4 and not fall back to the 1
    // that a first taking gives.
    panel->Buy(Revolver, true);
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(Revolver), 4);
}

TEST_F(StorePanelTest, TheShowcaseTurnsInItsOwnPictureAndRestsWhenClosed) {
    Open(0);
    // An assertion that stops the test, because the lines below dereference the showcase.
    ASSERT_NE(panel->gunsGo.Get(), nullptr);
    EXPECT_EQ(panel->gunsCamera->targetTexture, StorePanel::ShowcaseTexture);
    EXPECT_EQ(ShownModels(), std::vector<std::string>{"Handgun5"});
    EXPECT_EQ(panel->guns.size(), GlobalConfig::GetWeaponList().size());
    // Eight weapons fit the view: the list does not scroll.
    EXPECT_FALSE(Child("ScrollRect").GetComponent<engine::ScrollRect>()->Enabled());

    // Sixty frames must turn the guns by about 10 degrees, so the test fails if the showcase
    // stands still or turns at a clearly different speed.
    const float before = panel->gunsTrans->LocalEulerAngles().y;
    Frames(60);
    EXPECT_NEAR(panel->gunsTrans->LocalEulerAngles().y - before, 10.0f, 0.5f);

    Press("BackButton");
    EXPECT_FALSE(panel->Object().ActiveSelf());
    // The showcase is checked apart from the panel, since closing must switch off both. Opening
    // again must bring it back at once, with no frame run in between.
    EXPECT_FALSE(panel->gunsGo->ActiveSelf());
    UIManager::ShowPanel<StorePanel>();
    EXPECT_TRUE(panel->gunsGo->ActiveSelf());
}
