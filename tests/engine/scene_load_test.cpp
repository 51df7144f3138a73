// Scenes by name and build position, loading at the end of the frame, survivors.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "probe.h"

using engine::SceneObject;
using testing_support::Journal;
using testing_support::Probe;
using testing_support::Recorder;

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::Register();
        Recorder::journal = &journal;
    }
    void TearDown() override { Recorder::journal = nullptr; }
    Journal journal;
    engine::Assets assets{std::string(DER_TEST_FIXTURES) + "/engine/assets"};
    engine::Templates templates{assets};
    engine::World world;
    engine::SceneManager scenes{world, assets, templates};
};

TEST_F(SceneLoadTest, BuildListGivesPositionsAndOtherScenesLoadByName) {
    EXPECT_EQ(scenes.NameAt(0), "Main");
    EXPECT_EQ(scenes.NameAt(1), "1");
    EXPECT_EQ(scenes.NameAt(3), std::nullopt);
    EXPECT_EQ(scenes.BuildIndexOf("-1"), -1);
    EXPECT_TRUE(scenes.HasScene("-1"));
    EXPECT_FALSE(scenes.HasScene("../Prefabs/Gun"));

    ASSERT_TRUE(scenes.LoadSceneNow("-1"));
    EXPECT_EQ(scenes.ActiveSceneName(), "-1");
    EXPECT_TRUE(world.Find("Challenge"));
}

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrameKeepingSurvivors) {
    ASSERT_TRUE(scenes.LoadSceneNow("Main"));
    SceneObject* keeper = world.CreateObject("AudioManager");
    testing_support::AddRecorder(keeper, "keeper", false);
    world.DontDestroyOnLoad(keeper);
    SceneObject* child = world.CreateObject("Moved", world.Find("Title"));
    world.DontDestroyOnLoad(child);  // a child is made a root to be kept
    journal.lines.clear();

    ASSERT_TRUE(scenes.LoadScene(1));
    EXPECT_TRUE(world.Find("Title")) << "nothing changes before the frame ends";
    world.RunFrame(1.0 / 60);

    EXPECT_EQ(scenes.ActiveSceneName(), "1");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(world.Find("Title"), nullptr);
    EXPECT_EQ(world.Find("Showcase"), nullptr);
    EXPECT_TRUE(world.Find("AudioManager"));
    EXPECT_TRUE(world.Find("Moved"));
    EXPECT_TRUE(world.Find("Level1"));
    // The old scene's destroyed hooks run before the new scene's objects are created.
    auto title = std::find(journal.lines.begin(), journal.lines.end(), "title.destroyed");
    auto level = std::find(journal.lines.begin(), journal.lines.end(), "level1.created");
    ASSERT_NE(title, journal.lines.end());
    ASSERT_NE(level, journal.lines.end());
    EXPECT_LT(title, level);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "keeper.destroyed"), 0);
}

TEST_F(SceneLoadTest, UnknownScenesAreRefusedWithAnError) {
    engine::LogCapture log;
    EXPECT_FALSE(scenes.LoadScene("99"));
    EXPECT_FALSE(scenes.LoadScene(7));
    EXPECT_FALSE(world.SceneLoadPending());
    EXPECT_TRUE(log.Contains("no scene named '99'"));
    EXPECT_TRUE(log.Contains("build position 7"));
}
