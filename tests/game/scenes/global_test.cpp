// The shared sprite atlases and the sprite operations on images and world sprites.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/global.h"
#include "support/game_fixture.h"

using game::Global;

// These tests check the static sprite lookups in Global, its direction test and its random mission
// draw. GlobalTest is the plain fixture; GlobalSpritesTest adds the start-up load and one UI image
// for SetSprite to write to. The lookup has two separate ways to fail: a name missing from a
// loaded atlas clears the image, while an unknown atlas logs and leaves it alone.
class GlobalTest : public testing_support::GameFixture {};

// With the six atlases loaded by the start-up, an image of the UI to put sprites on.
class GlobalSpritesTest : public GlobalTest {
protected:
    // The base set-up runs first because the icon is created in its world. InitGameData is what
    // fills the atlas table that every SetSprite below reads.
    void SetUp() override {
        GlobalTest::SetUp();
        game::PlayerSystem::InitGameData();
        icon = world->CreateObject("Icon");
        icon->AddComponent<engine::RectTransform>();
        image = icon->AddComponent<engine::Image>();
    }
    engine::SceneObject* icon = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(GlobalSpritesTest, TheStartUpLoadsTheSixAtlasesOnce) {
    ASSERT_EQ(Global::spriteAtlases.size(), 6u);
    for (const char* name : Global::AtlasNames) EXPECT_TRUE(Global::spriteAtlases.count(name)) << name;
    // The capture starts before the call so that the refusal lands in it.
    engine::LogCapture log;
    Global::AddSpritePacker("Gun");
    EXPECT_TRUE(log.Contains("loaded already")) << "a second load is refused, the first kept";
}

TEST_F(GlobalSpritesTest, ASpriteIsFoundByAtlasAndName) {
    Global::SetSprite(*image, "Store", "GrayFrame");
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->name, "GrayFrame");
}

TEST_F(GlobalSpritesTest, NativeSizeIsHalfTheSpritesPixels) {
    Global::SetSprite(*image, "Gun", "Icon_SMG2", true);
    const glm::vec2 pixels = image->GetSprite()->size;
    // The halving is per axis: a sprite of 200 by 100 pixels would give a rect of 100 by 50.
    EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->SizeDelta(), pixels * 0.5f);
}

TEST_F(GlobalSpritesTest, AMissingNameLeavesTheImageWithoutASprite) {
    // A real sprite goes on first, so the empty result shows that the failed lookup cleared it.
    Global::SetSprite(*image, "Gun", "Icon_SMG2");
    Global::SetSprite(*image, "Gun", "NoSuchSprite");
    EXPECT_FALSE(image->GetSprite());
}

TEST_F(GlobalSpritesTest, AnUnknownAtlasIsSaidAndLeavesTheImageAsItWas) {
    Global::SetSprite(*image, "Gun", "Icon_SMG2");
    engine::LogCapture log;
    Global::SetSprite(*image, "Nowhere", "Icon_SMG2");
    EXPECT_TRUE(log.Contains("no atlas named 'Nowhere'"));
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->name, "Icon_SMG2");
}

TEST_F(GlobalSpritesTest, AWorldSpriteTakesItsSpriteTheSameWay) {
    auto* sprite = world->CreateObject("Sign")->AddComponent<engine::SpriteRenderer>();
    Global::SetSprite(*sprite, "Main", "Level_7");
    ASSERT_TRUE(sprite->sprite);
    EXPECT_EQ(sprite->sprite->name, "Level_7");
}

TEST_F(GlobalTest, CheckTargetDirectionIsTheFortyFiveDegreeCone) {
    engine::Transform& self = world->CreateObject("Self")->GetTransform();
    engine::Transform& target = world->CreateObject("Target")->GetTransform();
    struct Case {
        glm::vec3 at;
        bool inFront;
    };
    // Angles are measured from the +z axis: 9.9 across and 10 ahead is about 44.7 degrees and
    // passes, 10.5 across is about 46.4 and fails. The last two lie at 180 and 90 degrees.
    for (const Case& c : {Case{{0, 0, 10}, true}, Case{{9.9f, 0, 10}, true}, Case{{10.5f, 0, 10}, false},
                          Case{{0, 0, -10}, false}, Case{{10, 0, 0}, false}}) {
        target.SetPosition(c.at);
        EXPECT_EQ(Global::CheckTargetDirection(self, target), c.inFront) << c.at.x << "," << c.at.z;
    }
}

TEST_F(GlobalTest, RandomMumsKeepsTheFirstMissionAndTakesOutCount) {
    game::Conf::InitConfSettings();
    const auto missions = game::GlobalConfig::GetDailyMissionList();
    // The draw is random, so one run could pass by luck; each of the twenty must keep the rules.
    for (int run = 0; run < 20; ++run) {
        const std::vector<int> ids = Global::RandomMums(missions, 3);
        ASSERT_EQ(ids.size(), missions.size() - 3);
        EXPECT_EQ(ids.front(), missions.front()->ID);
        // Order is judged by each ID's position in the mission table, not by its number, so a
        // table whose IDs do not ascend is still checked correctly.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [&](int a, int b) {
            auto pos = [&](int id) {
                return std::find_if(missions.begin(), missions.end(), [&](auto& m) { return m->ID == id; }) - missions.begin();
            };
            return pos(a) < pos(b);
        })) << "the rest keep their table order";
    }
}
