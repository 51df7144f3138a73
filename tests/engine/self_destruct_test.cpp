// An object that removes itself: gone the frame its time has run out, counted in game time
// from when its component was created — for an object made inactive, from when it is shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ref.h"
#include "engine/register_engine.h"
#include "engine/res/templates.h"
#include "engine/scene/self_destruct.h"
#include "engine/scene/world.h"

using engine::Ref;
using engine::SceneObject;

namespace {

class SelfDestructTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterEngineComponents(); }
    // Frames of 1/32 s: exact in binary, so a time that runs out does so on a known frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(1.0 / 32.0);
    }
    // An effect from a template, as the game's are made: {"seconds": ...} on its root.
    SceneObject* FromTemplate(const nlohmann::json& fields, bool active = true) {
        nlohmann::json component = {{"type", "SelfDestruct"}};
        component.update(fields);
        const nlohmann::json node = {{"name", "Blast"},
                                     {"active", active},
                                     {"components", nlohmann::json::array({component})},
                                     {"children", nlohmann::json::array({{{"name", "Smoke"}}})}};
        return engine::InstantiateNode(world, node, nullptr, "Prefabs/Effects/Blast.json");
    }
    engine::World world;
};

}  // namespace

TEST_F(SelfDestructTest, TheObjectAndItsChildrenGoOnTheFrameItsSecondsRunOut) {
    Ref<SceneObject> blast(FromTemplate({{"seconds", 0.5}}));
    Ref<SceneObject> smoke(blast->Find("Smoke"));
    Frames(15);  // 0.46875 s
    EXPECT_TRUE(blast);
    Frames(1);   // 0.5 s
    EXPECT_FALSE(blast);
    EXPECT_FALSE(smoke);
}

TEST_F(SelfDestructTest, ItsTimeStartsWhenTheObjectIsFirstShown) {
    Ref<SceneObject> blast(FromTemplate({{"seconds", 0.25}}, false));
    Frames(32);
    ASSERT_TRUE(blast) << "an object never shown keeps waiting";
    blast->SetActive(true);
    Frames(7);
    EXPECT_TRUE(blast);
    Frames(1);
    EXPECT_FALSE(blast);
}

TEST_F(SelfDestructTest, NoTimeLeftMeansGoneAtTheEndOfTheFrame) {
    for (double seconds : {0.0, -2.0}) {
        SCOPED_TRACE(seconds);
        Ref<SceneObject> blast(FromTemplate({{"seconds", seconds}}));
        EXPECT_TRUE(blast);
        Frames(1);
        EXPECT_FALSE(blast);
    }
}

TEST_F(SelfDestructTest, AddedInCodeItTakesTheTimeSetBeforeTheNextFrame) {
    Ref<SceneObject> flash(world.CreateObject("Flash"));
    auto* timer = flash->AddComponent<engine::SelfDestruct>();
    EXPECT_EQ(timer->seconds, 3.0f) << "the default";
    timer->seconds = 0.5f;
    Frames(15);
    EXPECT_TRUE(flash);
    Frames(1);
    EXPECT_FALSE(flash);
}

TEST_F(SelfDestructTest, HiddenAfterItsFirstFrameItStillGoesOnTime) {
    Ref<SceneObject> blast(FromTemplate({{"seconds", 0.25}}));
    Frames(1);
    blast->SetActive(false);
    Frames(6);
    EXPECT_TRUE(blast);
    Frames(1);
    EXPECT_FALSE(blast);
}
