// The battle's HUD from its shipped template, driven by the game state's events and by pointer
// events at screen positions: the magazine's pictures and counter, the rocket button and its
// ring, the first battle's two hints, and what each show resets.
#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio_support.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"
#include "game/screens/game_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using engine::PointerEvent;
using game::Define;
using game::GamePanel;
using game::GlobalConfig;
using game::PlayerSystem;
using game::UIManager;

namespace {

constexpr int Handgun = 201;  // 10 pictures a row, 22 across, 56 down; 12 a magazine at level 1
constexpr int SMG = 203;      // 25 a row
// A weapon without a magazine: it must give no pictures and an empty counter, not "0/0", which is
// what an empty handgun gives.
constexpr int Dagger = 210;

// Subscribed to EventShootRPG in the place of the rocket launcher. It counts instead of setting a
// flag, so a press that raised the event twice would be noticed.
struct RocketCounter {
    int fired = 0;
    void PlayerSystem_EventShootRPG() { ++fired; }
};

// Gives each test a HUD already shown on level 4 with the first battle's hints behind it. Tests of
// the hints clear the flags and show the panel again. The helpers go through the same static
// PlayerSystem events and injected pointers that the HUD listens to, so nothing is set on the
// panel directly.
class GamePanelTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeCanvas();
        // Level, guide flag and weapon levels are set before ShowPanel because the panel takes its
        // starting state from PlayerSystem when it is shown. Set afterwards, the "LEVEL 4" title
        // would not follow from them.
        PlayerSystem::CurrentLevel = 4;
        PlayerSystem::IsCompleteGuide = true;
        PlayerSystem::SetWeaponLevel(Handgun, 1);
        PlayerSystem::SetWeaponLevel(SMG, 1);
        hud = UIManager::ShowPanel<GamePanel>();
        ASSERT_NE(hud, nullptr);
        Frames(1);
    }
    void TearDown() override {
        // The event is static and outlives the test, while a subscribed RocketCounter lives on the
        // test's stack. Without the clearing, a later test's rocket would call into an object that
        // is gone.
        PlayerSystem::EventShootRPG.Clear();
        GameFixture::TearDown();
    }

    engine::SceneObject& Child(const std::string& path) {
        engine::SceneObject* found = hud->Object().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string TextOf(const std::string& path) { return Child(path).GetComponent<engine::Text>()->GetText(); }
    bool Shown(const std::string& path) { return Child(path).ActiveInHierarchy(); }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre wherever the pivot is.
    // The result is handed to Pointer as it stands, which relies on the canvas's world units being
    // screen pixels.
    glm::vec2 ScreenCentre(const std::string& path) {
        auto corners = Child(path).GetComponent<engine::RectTransform>()->WorldCorners();
        return glm::vec2(corners[0] + corners[2]) / 2.0f;
    }
    // Runs a frame after each event, so a Down and its Up fall in different frames and the HUD has
    // reacted by the time the caller checks. Timed tests must count these frames: a Tap takes two.
    void Pointer(PointerEvent::Kind kind, glm::vec2 at, int finger = 0) {
        world->GetSystem<engine::Input>().InjectPointer(kind, finger, at);
        Frames(1);
    }
    void Tap(glm::vec2 at, int finger = 0) {
        Pointer(PointerEvent::Kind::Down, at, finger);
        Pointer(PointerEvent::Kind::Up, at, finger);
    }
    // The weapon travels with the first event, so the pictures and the left number are settled
    // before the carried count completes the counter, as in "12/48".
    void Magazine(int weaponID, int inMagazine, int carried) {
        PlayerSystem::OnRefreshCurrentBulletCount(GlobalConfig::GetWeaponReference(weaponID), inMagazine);
        PlayerSystem::OnRefreshRemainingBulletCount(carried);
    }
    // Pictures shown, and how many of them in colour.
    std::pair<int, int> Pictures(int weaponID) {
        // A picture counts as full when its sprite is the weapon's own BulletIcon from the
        // "Shadow" atlas. With 5 of 12 rounds left, 12 pictures are active and 5 match, giving
        // {12, 5}; the other 7 carry a different sprite.
        auto weapon = GlobalConfig::GetWeaponReference(weaponID);
        int shown = 0, full = 0;
        for (auto& picture : hud->bullets) {
            if (!picture->Object().ActiveSelf()) continue;
            ++shown;
            // The first test keeps a picture with no sprite from counting as full if the atlas
            // lookup gives null too, since two nulls would compare equal.
            full += picture->GetSprite() && picture->GetSprite() == game::Global::spriteAtlases["Shadow"]->Get(weapon->BulletIcon);
        }
        return {shown, full};
    }

    GamePanel* hud = nullptr;
};

}  // namespace

TEST_F(GamePanelTest, TheMagazineIsDrawnAsPicturesFullThenGrey) {
    // The pictures are a fixed pool named by index, so the one at position 59 is "59". A weapon
    // switches on as many as its magazine needs.
    ASSERT_EQ(hud->bullets.size(), 60u);
    EXPECT_EQ(hud->bullets[59]->Object().Name(), "59");
    struct Case {
        int weapon, inMagazine, carried;
        std::pair<int, int> pictures;
        const char* counter;
    } cases[] = {
        {Handgun, 12, 48, {12, 12}, "12/48"},
        {Handgun, 5, 48, {12, 5}, "5/48"},
        {Handgun, 0, 0, {12, 0}, "0/0"},
        {Handgun, 12, 36, {12, 12}, "12/36"},  // reloaded after running dry
        {Handgun, 11, 36, {12, 11}, "11/36"},
        {SMG, 30, 120, {30, 30}, "30/120"},
        {SMG, 29, 120, {30, 29}, "29/120"},
        {Handgun, 11, 36, {12, 11}, "11/36"},  // a smaller magazine after a bigger one
        {Dagger, 0, 0, {0, 0}, ""},
        {Handgun, 11, 36, {12, 11}, "11/36"},  // back from the knife
    };
    // The cases share one HUD and their order matters, because each starts from the pictures the
    // one before left behind. Going from the SMG's 30 to the handgun's 12 must switch 18 pictures
    // off, and the handgun after the dagger must switch them on again.
    for (const Case& c : cases) {
        Magazine(c.weapon, c.inMagazine, c.carried);
        EXPECT_EQ(Pictures(c.weapon), c.pictures) << c.weapon << " holding " << c.inMagazine;
        EXPECT_EQ(TextOf("Bullet/Text"), c.counter);
    }
}

TEST_F(GamePanelTest, PicturesFillRowsRightToLeftThenDownwards) {
    Magazine(Handgun, 12, 48);
    // With 10 a row, picture i sits in column i % 10 and row i / 10, at (-column * 22, -row * 56).
    // Picture 9 is column 9, so x is -198; picture 10 is back in column 0, one row down, at (0,
    // -56).
    auto at = [&](int i) { return glm::vec2(hud->bullets[static_cast<size_t>(i)]->GetTransform().LocalPosition()); };
    EXPECT_EQ(at(0), glm::vec2(0, 0));
    EXPECT_EQ(at(9), glm::vec2(-9 * 22, 0));
    EXPECT_EQ(at(10), glm::vec2(0, -56));
    // The same pictures are laid out anew for the other weapon, with 25 a row, 14 across and 50
    // down. Picture 24 therefore ends the first row at x = -336 and picture 25 opens the second.
    Magazine(SMG, 30, 0);
    EXPECT_EQ(at(24), glm::vec2(-24 * 14, 0));
    EXPECT_EQ(at(25), glm::vec2(0, -50));
}

TEST_F(GamePanelTest, AGunPickedUpOnTheRoadShowsItsFirstLevelsMagazine) {
    // Not owned: no saved level. The rig still fills its magazine from the first level.
    const int revolver = 202;
    // Guards the premise: if the revolver had a saved level, the test would pass without touching
    // the fallback to level 1.
    ASSERT_EQ(PlayerSystem::GetWeaponLevel(revolver), 0);
    const int size = GlobalConfig::GetWeaponLevelReference(revolver, 1)->BulletCount;
    // One round short of full, so the number of pictures and the number in colour differ and
    // cannot be mistaken for each other.
    Magazine(revolver, size - 1, 0);
    EXPECT_EQ(Pictures(revolver), std::make_pair(size, size - 1));
}

TEST_F(GamePanelTest, EventsFillTheirPlaces) {
    // The total has to be known before the distance arrives, because the slider divides by it.
    // 24.2 left is rounded up to 25, and the slider shows the part covered: 1 - 25 / 100 = 0.75,
    // not 0.758.
    PlayerSystem::AllDistance = 100;
    PlayerSystem::OnRefreshDistance(24.2f);
    EXPECT_EQ(PlayerSystem::NowDistance, 25);
    EXPECT_FLOAT_EQ(Child("DistanceSlider").GetComponent<engine::Slider>()->GetValue(), 0.75f);
    PlayerSystem::OnRefreshKillTotalCount(17);
    EXPECT_EQ(TextOf("KillCount/Text"), "17");
    PlayerSystem::OnShowOilMass(true);
    // The slider takes the ratio of the two numbers, 3 / 12 = 0.25.
    PlayerSystem::OnRefreshOil(3, 12);
    EXPECT_TRUE(Shown("OilMass"));
    EXPECT_FLOAT_EQ(Child("OilMass").GetComponent<engine::Slider>()->GetValue(), 0.25f);
    PlayerSystem::OnRefreshBuff(Define::BuffType::BounsAttack, true);
    PlayerSystem::OnRefreshBuff(Define::BuffType::HeadshotProbability, true);
    PlayerSystem::OnRefreshBuff(7, false);  // not a buff the HUD shows
    EXPECT_TRUE(Shown("DoubleAttack"));
    EXPECT_TRUE(Shown("HeadShot"));
    // HeadShot is deliberately still on here, so the next show has a buff icon to clear.
    PlayerSystem::OnRefreshBuff(Define::BuffType::BounsAttack, false);
    EXPECT_FALSE(Shown("DoubleAttack"));
    PlayerSystem::OnShowCurrentGunShadow(GlobalConfig::GetWeaponReference(SMG));
    EXPECT_EQ(Child("Bullet/Image").GetComponent<engine::Image>()->GetSprite(),
              game::Global::spriteAtlases["Shadow"]->Get("Shadow_SMG2"));
    EXPECT_EQ(TextOf("Mission"), "LEVEL 4");
    EXPECT_EQ(TextOf("CurrentLevel/Text"), "4");
    EXPECT_EQ(TextOf("NextLevel/Text"), "5");
    // This event writes the bare number without "LEVEL". That makes the "LEVEL 4" expected after
    // the next show proof that the title was written afresh.
    PlayerSystem::OnRefreshMission(9);
    EXPECT_EQ(TextOf("Mission"), "9");

    // A new show resets the battle's items and keeps the magazine it was told of.
    Magazine(Handgun, 7, 30);
    // The checks below still look through the old hud pointer, so they depend on closing a panel
    // hiding it and the next show reusing the same object.
    UIManager::ClosePanel<GamePanel>();
    UIManager::ShowPanel<GamePanel>();
    EXPECT_EQ(TextOf("KillCount/Text"), "0");
    EXPECT_FALSE(Shown("OilMass"));
    EXPECT_FALSE(Shown("HeadShot"));
    EXPECT_EQ(TextOf("Mission"), "LEVEL 4");
    EXPECT_EQ(TextOf("Bullet/Text"), "7/30");
}

TEST_F(GamePanelTest, RocketsAreFiredByTheButtonAndLostAfterTheRing) {
    RocketCounter counter;
    PlayerSystem::EventShootRPG.Subscribe(&counter, &RocketCounter::PlayerSystem_EventShootRPG);
    EXPECT_FALSE(Shown("RPGButton"));
    // The pickup event carries no number, so the count must be in place before it is raised.
    PlayerSystem::RPGBulletCount = 2;
    PlayerSystem::OnSupplementRPGBullet();
    Frames(1);
    EXPECT_TRUE(Shown("RPGButton"));
    // One frame of the ten seconds has already run, leaving about 599 / 600 of the ring; the
    // tolerance covers it.
    EXPECT_NEAR(Child("RPGButton/CircleTimer").GetComponent<engine::Image>()->fillAmount, 1.0f, 0.01f);

    const glm::vec2 button = ScreenCentre("RPGButton");
    Tap(button);
    Frames(30);  // the button's press effect plays before its action
    EXPECT_EQ(counter.fired, 1);
    EXPECT_EQ(PlayerSystem::RPGBulletCount, 1);
    EXPECT_TRUE(Shown("RPGButton"));
    Tap(button);
    Frames(30);
    EXPECT_EQ(counter.fired, 2);
    EXPECT_EQ(PlayerSystem::RPGBulletCount, 0);
    EXPECT_FALSE(Shown("RPGButton")) << "the last rocket hides the button at once";

    // A pickup left unfired: the ring runs down over ten seconds and takes the rockets with it.
    PlayerSystem::RPGBulletCount = 3;
    PlayerSystem::OnSupplementRPGBullet();
    // At 60 frames a second this is five of the ten seconds, so half the ring is left.
    Frames(300);
    EXPECT_NEAR(Child("RPGButton/CircleTimer").GetComponent<engine::Image>()->fillAmount, 0.5f, 0.02f);
    // Together with the 300 before, this makes 601 frames, one past the ten seconds, so rounding
    // in the summed frame times cannot leave the ring just short of its end.
    Frames(301);
    EXPECT_FALSE(Shown("RPGButton"));
    EXPECT_EQ(PlayerSystem::RPGBulletCount, 0);
}

TEST_F(GamePanelTest, TheShootHintEndsOnlyWithATapOnTheRightHalfAfterAMoment) {
    // SetUp showed the HUD with the guide complete, so the flags are turned back and the panel
    // shown again to put it in its first-battle state.
    PlayerSystem::IsCompleteGuide = false;
    PlayerSystem::IsCanGuideShoot = false;
    UIManager::ShowPanel<GamePanel>();
    PlayerSystem::IsGuide = true;
    PlayerSystem::OnShowGuide(Define::GuideType::Shoot);
    Frames(1);
    EXPECT_TRUE(Shown("Shoot"));
    Tap({400, 300});  // right half, too soon
    EXPECT_TRUE(PlayerSystem::IsGuide);
    EXPECT_FALSE(PlayerSystem::IsCanGuideShoot);
    // With the frame and the tap before it, 33 frames have passed since the hint appeared, a
    // little over half a second.
    Frames(30);
    EXPECT_TRUE(PlayerSystem::IsCanGuideShoot) << "the fire area works once the hint has been read";
    // The screen is 540 wide here, so the halves meet at x = 270: 100 is left, 400 is right. Being
    // past the waiting time must not be enough to end the hint.
    Tap({100, 300});  // left half
    EXPECT_TRUE(PlayerSystem::IsGuide);
    EXPECT_TRUE(Shown("Shoot"));
    Tap({270, 300});  // exactly half way counts as the right half
    EXPECT_FALSE(PlayerSystem::IsGuide);
    EXPECT_FALSE(Shown("Shoot"));
}

TEST_F(GamePanelTest, TheMoveHintEndsWithADragOfTwentyPixelsOnTheLeftHalf) {
    PlayerSystem::IsCompleteGuide = false;
    UIManager::ShowPanel<GamePanel>();
    // The HUD's own buttons take no touches during the hints.
    EXPECT_FALSE(hud->graphicRaycaster->blocksRaycasts);
    PlayerSystem::IsGuide = true;
    PlayerSystem::OnShowGuide(Define::GuideType::Move);
    // The move hint takes shooting away as soon as it is shown, without waiting for a frame, and
    // gives it back when it ends.
    EXPECT_FALSE(PlayerSystem::IsCanShoot);
    // Outlasts the moment in which the hint takes no input; a drag begun earlier would not test
    // the distance.
    Frames(40);
    EXPECT_TRUE(PlayerSystem::IsCanGuideMove);
    const glm::vec2 start(100, 300);
    Pointer(PointerEvent::Kind::Down, start);
    Pointer(PointerEvent::Kind::Move, start + glm::vec2(19, 0));
    EXPECT_TRUE(PlayerSystem::IsGuide) << "19 pixels is not yet a drag";
    // The distance is measured from where the finger went down. This event moves just one pixel on
    // from the last, yet it completes the twenty.
    Pointer(PointerEvent::Kind::Move, start + glm::vec2(20, 0));
    EXPECT_FALSE(PlayerSystem::IsGuide);
    EXPECT_FALSE(Shown("Move"));
    EXPECT_TRUE(PlayerSystem::IsCanShoot);
    EXPECT_TRUE(hud->graphicRaycaster->blocksRaycasts);
    Pointer(PointerEvent::Kind::Up, start + glm::vec2(20, 0));
}

TEST_F(GamePanelTest, TheHandsOfTheHintsLoop) {
    PlayerSystem::IsGuide = true;
    PlayerSystem::OnShowGuide(Define::GuideType::Shoot);
    engine::Transform& hand = Child("Shoot/Hand").GetTransform();
    // Read before any frame has run, so it is the height from which a pass starts.
    const float top = hand.LocalPosition().y;
    // A pass lasts about a second, so after 59 frames the hand is near its lowest point. Two
    // frames later the next pass has begun, and the wider tolerance allows for the little it has
    // already moved.
    Frames(59);
    EXPECT_NEAR(hand.LocalPosition().y, -120, 3);
    Frames(2);
    EXPECT_NEAR(hand.LocalPosition().y, top, 10) << "each pass starts again from the top";
}

TEST_F(GamePanelTest, TheHealthBarFollowsTheBitesAndEachBiteFlashesRedStrongerAsHealthFalls) {
    auto* bar = Child("Health/Bar").GetComponent<engine::Slider>();
    auto* flash = Child("HurtFlash").GetComponent<engine::Image>();
    ASSERT_TRUE(bar && flash);
    EXPECT_TRUE(Shown("Health")) << "the health bar is part of the HUD";
    PlayerSystem::OnRefreshHp(100, 100);  // the battle starts: no flash
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(flash->GetColor().a, 0.0f);

    PlayerSystem::OnRefreshHp(88, 100);  // a bite of 12
    EXPECT_NEAR(bar->GetValue(), 0.88f, 1e-5);
    // Taken before a frame runs, while the flash is at the strength the bite gave it. The later
    // flash is read at the same point, so fading does not disturb the comparison.
    const float light = flash->GetColor().a;
    EXPECT_GT(light, 0.3f);
    Frames(40);
    EXPECT_FLOAT_EQ(flash->GetColor().a, 0.0f) << "the flash fades";

    PlayerSystem::OnRefreshHp(20, 100);
    EXPECT_GT(flash->GetColor().a, light) << "stronger when health is low";
    PlayerSystem::OnRefreshHp(100, 100);  // a revive: the bar is full again, and no flash comes of it
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
}

TEST_F(GamePanelTest, BelowAQuarterOfFullHealthTheHeartBeatsUntilHealedOrDead) {
    // The journal is shared because the backend itself is moved into the audio system; the test
    // keeps its own hold on what was recorded.
    auto journal = std::make_shared<testing_support::VoiceJournal>();
    world->GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<testing_support::RecordingBackend>(journal));
    // Gives 0 when no heartbeat is sounding, 1 for a looped one and 2 for one that would play once
    // and end. Expecting 1 therefore checks the loop as well as the sound.
    auto heart = [&] {
        for (const auto& voice : journal->voices)
            if (voice.clip.find("Heartbeat") != std::string::npos && !voice.stopped) return voice.loop ? 1 : 2;
        return 0;
    };
    PlayerSystem::OnRefreshHp(100, 100);
    PlayerSystem::OnRefreshHp(30, 100);
    Frames(1);
    EXPECT_EQ(heart(), 0) << "not yet at 30 %";
    PlayerSystem::OnRefreshHp(20, 100);
    Frames(1);
    EXPECT_EQ(heart(), 1) << "beating, looped, at 20 %";
    PlayerSystem::OnRefreshHp(100, 100);  // a revive
    Frames(1);
    EXPECT_EQ(heart(), 0);
    PlayerSystem::OnRefreshHp(10, 100);
    // No frame runs between the reports of 10 and 0, so a heartbeat called for by the first must
    // be withdrawn by the second, even within one frame.
    PlayerSystem::OnRefreshHp(0, 100);  // dead: the death sequence has its own sounds
    Frames(1);
    EXPECT_EQ(heart(), 0);
}
