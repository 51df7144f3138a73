// The upgrade tutorial from its shipped templates, driven by taps at its buttons' screen
// positions as a player on level 3 meets it: the armory button's copy, the armory with the
// upgrade button's copy, exactly one upgrade, the closing message and the saved end; too few
// coins; taps too soon; and the copies lying over the real buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "engine/input/input.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/guide_panel.h"
#include "game/screens/store_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::GlobalConfig;
using game::GuidePanel;
using game::PlayerSystem;
using game::StorePanel;
using game::UIManager;

namespace {

constexpr int Pistol = 201;  // level 1 → 2 costs 200
constexpr int UpgradePrice = 200;

struct Completions {
    int raised = 0;
    void PlayerSystem_EventCompleteGuideUpgradeGun() { ++raised; }
};

class GuidePanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        canvas = MakeCanvas();
        PlayerSystem::CurrentLevel = 3;
        PlayerSystem::IsCompleteUpgradeGunGuide = false;
        PlayerSystem::SetWeaponLevel(Pistol, 1);
        PlayerSystem::SetEquippedWeaponID(Pistol);
        PlayerSystem::EventCompleteGuideUpgradeGun.Subscribe(&completions, &Completions::PlayerSystem_EventCompleteGuideUpgradeGun);
    }
    void TearDown() override {
        PlayerSystem::EventCompleteGuideUpgradeGun.Clear();
        GameFixture::TearDown();
    }

    // The menu opens the first step.
    void OpenFirstStep(int coins) {
        PlayerSystem::Coin = 0;
        PlayerSystem::SetCoin(coins);
        guide = UIManager::ShowPanel<GuidePanel>();
        ASSERT_NE(guide, nullptr);
        Frames(1);
    }
    static engine::SceneObject& Child(engine::Component& panel, const std::string& path) {
        engine::SceneObject* found = panel.Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string Title() { return guide->title->GetText(); }
    void Tap(glm::vec2 at) {
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        world->GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(1);
    }
    // Waits until the step takes taps, then taps the copy and lets its action run.
    void PressCopy(const std::string& path) {
        Frames(40);
        Tap(ScreenCentre(Child(*guide, path)));
        Frames(30);
    }
    StorePanel* Armory() { return canvas->Find("StorePanel") ? canvas->Find("StorePanel")->GetComponent<StorePanel>() : nullptr; }
    bool OnTop(engine::Component& panel) { return canvas->Child(canvas->ChildCount() - 1) == &panel.Object(); }

    engine::SceneObject* canvas = nullptr;
    GuidePanel* guide = nullptr;
    Completions completions;
};

}  // namespace

TEST_F(GuidePanelTest, LeadsThroughExactlyOneUpgradeAndEndsForGood) {
    OpenFirstStep(UpgradePrice);
    EXPECT_EQ(guide->step, 1);
    EXPECT_EQ(Title(), "Your Armory Is Here!");
    EXPECT_TRUE(Child(*guide, "StoreButton").ActiveSelf());
    EXPECT_FALSE(Child(*guide, "UpgradeButton").ActiveSelf());
    EXPECT_FALSE(Child(*guide, "Mask").ActiveSelf());

    PressCopy("StoreButton");
    StorePanel* armory = Armory();
    ASSERT_NE(armory, nullptr);
    EXPECT_TRUE(armory->Object().ActiveSelf());
    EXPECT_TRUE(OnTop(*guide));
    EXPECT_EQ(guide->step, 2);
    EXPECT_EQ(Title(), "Upgrade Your Weapon");
    EXPECT_EQ(Child(*guide, "UpgradeButton/Price/Text").GetComponent<engine::Text>()->GetText(), std::to_string(UpgradePrice));
    EXPECT_FALSE(Child(*armory, "UpgradeButton").ActiveSelf());  // the copy stands in for it

    // Two taps 0.25 s apart run the copy's action twice; the tutorial buys one level.
    Frames(40);
    const glm::vec2 at = ScreenCentre(Child(*guide, "UpgradeButton"));
    Tap(at);
    Frames(13);
    Tap(at);
    Frames(30);
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(Pistol), 2);
    EXPECT_EQ(PlayerSystem::GetCoin(), 0);
    EXPECT_EQ(guide->step, 3);
    EXPECT_EQ(Title(), "Weapon Power Increased, Make It Better!");
    EXPECT_TRUE(Child(*guide, "Mask").ActiveSelf());
    EXPECT_FALSE(Child(*guide, "Hand").ActiveSelf());
    EXPECT_FALSE(PlayerSystem::GetIsCompleteUpgradeGunGuide());  // saved only when the message ends

    Frames(185);  // the closing message's 3 seconds
    EXPECT_FALSE(guide->Object().ActiveSelf());
    EXPECT_TRUE(PlayerSystem::GetIsCompleteUpgradeGunGuide());
    EXPECT_EQ(completions.raised, 1);
    EXPECT_TRUE(Child(*armory, "UpgradeButton").ActiveSelf());

    // Shown again on level 3, the armory no longer calls the tutorial.
    UIManager::ClosePanel<StorePanel>();
    UIManager::ShowPanel<StorePanel>();
    Frames(1);
    EXPECT_FALSE(guide->Object().ActiveSelf());
    EXPECT_EQ(guide->step, 3);
}

TEST_F(GuidePanelTest, TooFewCoinsStillEndTheTutorialAndBuyNothing) {
    OpenFirstStep(UpgradePrice - 1);
    PressCopy("StoreButton");
    PressCopy("UpgradeButton");
    EXPECT_EQ(guide->step, 3);
    Frames(185);
    EXPECT_EQ(PlayerSystem::GetWeaponLevel(Pistol), 1);
    EXPECT_EQ(PlayerSystem::GetCoin(), UpgradePrice - 1);
    EXPECT_TRUE(PlayerSystem::GetIsCompleteUpgradeGunGuide());
    EXPECT_EQ(completions.raised, 1);
}

TEST_F(GuidePanelTest, TapsSoonerThanHalfASecondAreIgnored) {
    OpenFirstStep(UpgradePrice);
    // The press effect runs the action 0.3 s after the tap: still within the half second.
    Tap(ScreenCentre(Child(*guide, "StoreButton")));
    Frames(20);
    EXPECT_EQ(Armory(), nullptr);
    EXPECT_EQ(guide->step, 1);
}

TEST_F(GuidePanelTest, TheCopiesLieOverTheRealButtons) {
    // The menu's template under the canvas, as the manager makes a panel from it.
    engine::SceneObject* menu = engine::InstantiateResource(*world, "Prefabs/UI/MainPanel", canvas);
    ASSERT_NE(menu, nullptr);
    menu->SetName("MainPanel");
    auto* menuRect = menu->GetComponent<engine::RectTransform>();
    menuRect->SetSizeDelta({0, 0});
    menuRect->SetAnchoredPosition({0, 0});
    OpenFirstStep(UpgradePrice);
    auto corners = [](engine::SceneObject& o) { return o.GetComponent<engine::RectTransform>()->WorldCorners(); };
    auto same = [&](engine::SceneObject& copy, engine::SceneObject& real) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners(copy)[i].x, corners(real)[i].x, 0.5f) << copy.Name() << " corner " << i;
            EXPECT_NEAR(corners(copy)[i].y, corners(real)[i].y, 0.5f) << copy.Name() << " corner " << i;
        }
    };
    same(Child(*guide, "StoreButton"), *menu->Find("StoreButton"));
    // The hand points at the button from its right, and leaves the daily missions below it in
    // view.
    const glm::vec2 hand = ScreenCentre(Child(*guide, "Hand"));
    const glm::vec2 button = ScreenCentre(*menu->Find("StoreButton"));
    EXPECT_NEAR(hand.y, button.y, 1.0f);
    EXPECT_GT(hand.x, button.x);
    float handBottom = hand.y, missionsTop = 0;
    for (const auto& corner : corners(Child(*guide, "Hand"))) handBottom = std::min(handBottom, corner.y);
    for (const auto& corner : corners(*menu->Find("MissionButton"))) missionsTop = std::max(missionsTop, corner.y);
    EXPECT_GT(handBottom, missionsTop);

    PressCopy("StoreButton");
    ASSERT_NE(Armory(), nullptr);
    engine::SceneObject& copy = Child(*guide, "UpgradeButton");
    const auto copyCorners = corners(copy);
    // The real button is hidden while its copy stands in; it is measured once it is back.
    PressCopy("UpgradeButton");
    Frames(185);
    engine::SceneObject& real = Child(*Armory(), "UpgradeButton");
    ASSERT_TRUE(real.ActiveInHierarchy());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(copyCorners[i].x, corners(real)[i].x, 0.5f) << "corner " << i;
        EXPECT_NEAR(copyCorners[i].y, corners(real)[i].y, 0.5f) << "corner " << i;
    }
}
