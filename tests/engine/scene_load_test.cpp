// Scenes by name and build position, loading at the end of the frame, survivors, broken scene
// files, and a scene loaded again built as its first load built it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_support.h"
#include "engine/core/log.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "probe.h"

using engine::SceneObject;
using testing_support::Journal;
using testing_support::Probe;
using testing_support::Recorder;

// Each member is built from the ones declared above it, so their order matters. Destruction runs
// the other way: the scene manager goes first, then the world, then the templates and assets, and
// the journal last.
class SceneLoadTest : public ::testing::Test {
protected:
    // The members already exist here. Probe is registered before a test loads a scene, and
    // recorders write to this test's journal through a static pointer.
    void SetUp() override {
        Probe::Register();
        Recorder::journal = &journal;
    }
    // The pointer is static and the journal is a member of the fixture, so it must be cleared
    // before the fixture is destroyed.
    void TearDown() override { Recorder::journal = nullptr; }
    Journal journal;
    engine::Assets assets{std::string(DER_TEST_FIXTURES) + "/engine/assets"};
    engine::Templates templates{assets};
    engine::World world;
    engine::SceneManager scenes{world, assets, templates};
};

TEST_F(SceneLoadTest, BuildListGivesPositionsAndOtherScenesLoadByName) {
    // Positions count from 0. The scene at position 1 happens to be named "1", and position 3 is
    // one past the end, so it gives nullopt.
    EXPECT_EQ(scenes.NameAt(0), "Main");
    EXPECT_EQ(scenes.NameAt(1), "1");
    EXPECT_EQ(scenes.NameAt(3), std::nullopt);
    // "-1" is a scene's name here, not a number. Its file exists but it is not in the build list,
    // and BuildIndexOf answers -1 for that.
    EXPECT_EQ(scenes.BuildIndexOf("-1"), -1);
    EXPECT_TRUE(scenes.HasScene("-1"));
    // A name must not climb out of the scene folder, even towards a path where a template is
    // found.
    EXPECT_FALSE(scenes.HasScene("../Prefabs/Gun"));

    ASSERT_TRUE(scenes.LoadSceneNow("-1"));
    EXPECT_EQ(scenes.ActiveSceneName(), "-1");
    EXPECT_TRUE(world.Find("Challenge"));
}

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrameKeepingSurvivors) {
    ASSERT_TRUE(scenes.LoadSceneNow("Main"));
    SceneObject* keeper = world.CreateObject("AudioManager");
    // The recorder puts lines such as "keeper.destroyed" into the journal, which is how the end of
    // this test knows the object was not destroyed.
    testing_support::AddRecorder(keeper, "keeper", false);
    world.DontDestroyOnLoad(keeper);
    // The parent, Title, goes with the old scene. The child can only outlive it if
    // DontDestroyOnLoad takes it out from under Title.
    SceneObject* child = world.CreateObject("Moved", world.Find("Title"));
    world.DontDestroyOnLoad(child);  // a child is made a root to be kept
    // Drops the lines written while Main was loaded, so the searches below find only what the
    // change of scene writes.
    journal.lines.clear();

    // Asks by build position. The call only queues the load, and RunFrame carries it out once the
    // frame is over.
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
    // Both lines must be found before they are compared. If "level1.created" were missing, its
    // iterator would be end(), and title < end() would pass for the wrong reason.
    ASSERT_NE(title, journal.lines.end());
    ASSERT_NE(level, journal.lines.end());
    EXPECT_LT(title, level);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "keeper.destroyed"), 0);
}

TEST_F(SceneLoadTest, UnknownScenesAreRefusedAndEndTheRun) {
    engine::LogCapture log;
    EXPECT_EQ(scenes.Refusal(), "");
    // The three calls fail in different ways: a name with no file, a position outside 0 to 2, and
    // a listed position whose scene file is absent. The last is therefore reported by the name,
    // '2', and not by the position.
    EXPECT_FALSE(scenes.LoadScene("99"));
    EXPECT_FALSE(scenes.LoadScene(-8));
    EXPECT_FALSE(scenes.LoadScene(2)) << "in the build list, but no file";
    // A refused load must leave nothing queued, or the next frame would try to carry it out.
    EXPECT_FALSE(world.SceneLoadPending());
    const std::string folder = std::string(DER_TEST_FIXTURES) + "/engine/assets/Scenes";
    EXPECT_TRUE(log.Contains(folder + ": there is no scene named '99'"));
    EXPECT_TRUE(log.Contains(folder + "/BuildList.json: there is no scene at build position -8 (the list has 0 to 2)"));
    EXPECT_TRUE(log.Contains(folder + ": there is no scene named '2'"));
    // All three refusals are logged, but Refusal keeps only the first, so the later ones for -8
    // and '2' do not replace it.
    EXPECT_EQ(scenes.Refusal(), folder + ": there is no scene named '99'") << "the first refusal is the run's";
    EXPECT_TRUE(world.QuitRequested()) << "the game cannot go where it meant to";
}

TEST_F(SceneLoadTest, ASceneThatBreaksARuleIsBroken) {
    // A rule looks at the world once the scene is built and returns what is wrong, or an empty
    // string when the scene keeps it. This one concerns only scenes with a "Level1", so Main
    // passes without a Canvas.
    scenes.AddRule([](const engine::World& built) -> std::string {
        return built.Find("Level1") && !built.Find("Canvas") ? "a level needs its \"Canvas\"" : "";
    });
    ASSERT_TRUE(scenes.LoadSceneNow("Main")) << "a scene that keeps the rule";
    // Queuing succeeds because the scene file exists. The rule is only broken once the scene is
    // built, so the error comes out of RunFrame and not out of this call.
    ASSERT_TRUE(scenes.LoadScene("1"));
    try {
        world.RunFrame(1.0 / 60);
        ADD_FAILURE() << "the scene was built";
    } catch (const engine::AssetError& e) {
        // The message is the scene file's path, a colon and the rule's own text, compared whole.
        EXPECT_EQ(std::string(e.what()),
                  std::string(DER_TEST_FIXTURES) + "/engine/assets/Scenes/1.json: a level needs its \"Canvas\"");
    }
}

// Scene files written by the test, each broken in one way.
TEST(BrokenSceneTest, ASceneThatPassesALimitNamesTheSceneFileAndWhatIsWrong) {
    Probe::Register();
    testing_support::TempFolder folder;
    // Takes a path without its extension and makes the folders it needs. The stream is a
    // temporary, so the file is flushed and closed before write returns.
    auto write = [&folder](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder.Path() / path).parent_path());
        std::ofstream(folder.Path() / (path + ".json")) << text;
    };
    // Deep/Tower is 100 objects tall, 60 of its own on 41 of Deep/Base; standing 29 objects
    // down in a scene it reaches 128.
    auto column = [](int levels, const std::string& bottom) {
        std::string node = bottom;
        // Wraps the bottom node levels - 1 times, since the bottom counts as a level itself. With
        // 60 levels on Deep/Base that is 59 wrappers plus the 41 of the base, whose root takes the
        // place of the template node: 100 in all.
        for (int i = 1; i < levels; ++i) node = R"({ "name": "T", "children": [ )" + node + " ] }";
        return node;
    };
    write("Deep/Base", column(41, R"({ "name": "Bottom" })"));
    write("Deep/Tower", column(60, R"({ "template": "Deep/Base" })"));
    auto sceneWithTowerAt = [](int depth) {
        std::string node = R"({ "template": "Deep/Tower" })";
        // Puts depth - 1 objects above the tower. Depth 29 gives 28 + 100 = 128, just within the
        // limit, and depth 30 gives 129.
        for (int i = 1; i < depth; ++i) node = R"({ "name": "S", "children": [ )" + node + " ] }";
        return R"({ "objects": [ )" + node + " ] }";
    };
    write("Scenes/Fits", sceneWithTowerAt(29));
    write("Scenes/TooDeep", sceneWithTowerAt(30));
    // The count is one more than the largest 32-bit signed integer, 2147483647.
    write("Scenes/Pool", R"({ "objects": [ { "name": "Pool", "components": [ { "type": "Probe",
                                 "count": 2147483648 } ] } ] })");
    // This is 2 to the power 64, one more than a 64-bit unsigned integer holds. The JSON parser
    // therefore reads it as a floating-point number, which is why the message shows
    // 1.8446744073709552e+19.
    write("Scenes/Layer", R"({ "objects": [ { "name": "Pool", "layer": 18446744073709551616 } ] })");
    // 50 nodes of 1,000 objects each (a row and its 999) are what one file may make; one more is not.
    std::string row = R"({ "name": "Row", "children": [ { "name": "C" })";
    // The row starts with one child and the loop adds 998 more, so with the row itself it makes
    // 1,000 objects. Its brackets are closed when it is written.
    for (int i = 2; i < 1000; ++i) row += R"(, { "name": "C" })";
    write("Big/Row", row + " ] }");
    std::string crowd = R"({ "objects": [ { "template": "Big/Row" })";
    // One reference is there already and 49 are added, making 50 * 1,000 = 50,000 objects. The
    // list stays open so that Crowded can add one more at index 50.
    for (int i = 1; i < 50; ++i) crowd += R"(, { "template": "Big/Row" })";
    write("Scenes/Crowd", crowd + " ] }");
    write("Scenes/Crowded", crowd + R"(, { "name": "One", "components": [ { "type": "Probe" } ] } ] })");

    engine::Assets assets(folder.Path());
    engine::Templates templates(assets);
    engine::World world;
    engine::SceneManager scenes(world, assets, templates);
    ASSERT_NO_THROW(scenes.BuildScene("Fits"));
    EXPECT_TRUE(world.Find("S"));
    ASSERT_NO_THROW(scenes.BuildScene("Crowd"));
    world.DestroyEverything();
    // Counted after the world is emptied, so the check at the end compares with a measured number
    // and does not assume zero.
    const size_t before = world.ObjectCount();
    struct Case {
        const char* scene;
        const char* message;
    };
    for (const Case& c : {Case{"TooDeep", "Scenes/TooDeep.json: objects nest deeper than 128 through templates (Deep/Tower -> Deep/Base)"},
                          Case{"Pool", "Scenes/Pool.json: /objects/0/components/0/count: object 'Pool': field 'count' of "
                                       "Probe: 2147483648 is out of range for a whole number (-2147483648 to 2147483647)"},
                          Case{"Layer", "Scenes/Layer.json: /objects/0/layer: object 'Pool': field 'layer': "
                                        "1.8446744073709552e+19 is out of range for a whole number"},
                          Case{"Crowded", "Scenes/Crowded.json: /objects/50: object 'One': the file makes more than the "
                                          "50000 objects one scene or template may make"}}) {
        try {
            scenes.BuildScene(c.scene);
            ADD_FAILURE() << c.scene << " was built";
        } catch (const engine::AssetError& e) {
            // Looks for part of the message, because the full text begins with the temporary
            // folder's path, which differs from run to run.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(world.ObjectCount(), before) << "a scene past a limit builds nothing";
}

namespace {

// Everything a built tree holds that a template sets: names, flags, poses, components and
// every registered field (references as the paths they point to).
std::string DescribeTree(const SceneObject& object) {
    // Lists the object, then its components, then its children in order, so a changed order of
    // children or components shows as a difference too. Numbers are printed to six decimals, and
    // smaller differences do not count.
    const engine::Transform& t = object.GetTransform();
    const glm::vec3 p = t.LocalPosition(), r = t.LocalEulerAngles(), s = t.LocalScale();
    std::string text = object.Path() + (object.ActiveSelf() ? " on" : " off") + " layer " +
                       std::to_string(object.Layer()) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                       std::to_string(p.z) + " turned " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                       std::to_string(r.z) + " scaled " + std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                       std::to_string(s.z) + "\n";
    for (const auto& c : object.Components()) {
        text += "  " + c->TypeName() + (c->Enabled() ? "" : " (off)");
        // A component whose type is not in the registry is listed by name and enabled state only,
        // as there are no fields to go through.
        if (const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(c->TypeId()))
            for (const engine::FieldInfo& field : type->fields) text += " " + field.name + "=" + field.save(*c).dump();
        text += "\n";
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) text += DescribeTree(*object.Child(i));
    return text;
}

}  // namespace

TEST_F(SceneLoadTest, ASceneLoadedAgainIsBuiltAsItsFirstLoadBuiltIt) {
    // The first load flattens the file, the second keeps what it flattened, the third copies
    // that; each builds what the file's expansion builds, object for object and hook for hook.
    // Composed names templates in templates, changes their objects (poses, fields added and
    // replaced, a component switched on, an unnamed object, a root), renames one and changes
    // what the new name names, and changes a component's type: what cannot be flattened from
    // the file is built from its expansion.
    const auto describe = [this] {
        // The journal is added after the trees, so two builds are equal only if their hooks also
        // ran in the same order.
        std::string text;
        for (size_t i = 0; i < world.RootCount(); ++i) text += DescribeTree(*world.Root(i));
        for (const std::string& line : journal.lines) text += line + "\n";
        return text;
    };
    for (const std::string scene : {"Main", "Composed"}) {
        SCOPED_TRACE(scene);
        std::vector<std::string> builds;
        for (int load = 0; load < 3; ++load) {
            // Each load starts from level 1, so the journal, cleared after that scene is up, holds
            // level 1's destroyed hooks followed by the hooks of the scene under test.
            ASSERT_TRUE(scenes.LoadSceneNow("1"));
            journal.lines.clear();
            ASSERT_TRUE(scenes.LoadSceneNow(scene));
            builds.push_back(describe());
        }
        ASSERT_TRUE(scenes.LoadSceneNow("1"));
        journal.lines.clear();
        world.DestroyEverything();  // as loading the scene leaves level 1
        const std::string file = assets.Locate("Scenes/" + scene, {".json"})->string();
        // Builds the scene the long way, without LoadSceneNow: each root node has its templates
        // expanded and is then instantiated with no parent. This is the reference the three loads
        // are held to.
        for (const auto& node : (*assets.LoadJson("Scenes/" + scene))["objects"])
            engine::InstantiateNode(world, templates.Expand(node, file), nullptr, file);
        const std::string expanded = describe();
        EXPECT_EQ(builds[0], expanded);
        EXPECT_EQ(builds[1], expanded);
        EXPECT_EQ(builds[2], expanded);
        if (scene == "Main") {
            // Equal texts alone would also pass if every build lacked the same thing, so a few
            // known results are looked for: an inactive object, a reference saved as a path, a
            // nested template and a renamed object with a changed pose.
            EXPECT_NE(builds[0].find("Showcase/Sight off"), std::string::npos) << builds[0];
            EXPECT_NE(builds[0].find("partner=\"Showcase/Sight\""), std::string::npos) << builds[0];
        } else {
            EXPECT_NE(builds[0].find("Alpha/Lead/Hands/Gun/Muzzle on"), std::string::npos) << builds[0];
            EXPECT_NE(builds[0].find("Squad/Boss/Hands on layer 0 at 0.000000,1.000000"), std::string::npos) << builds[0];
        }
    }
    // A template's copies likewise, its expanded node made only when asked for.
    for (const char* path : {"Prefabs/Squad", "Prefabs/Soldier", "Prefabs/Gun"}) {
        SCOPED_TRACE(path);
        auto loaded = templates.Load(path);
        ASSERT_TRUE(loaded);
        world.DestroyEverything();
        journal.lines.clear();
        // The copy is made before root.Get() is called below, so it cannot lean on an expanded
        // node that this test had asked for.
        engine::Instantiate(world, *loaded);
        const std::string copied = describe();
        // The world is emptied before the journal is cleared. The other way round, the first
        // copy's destroyed hooks would be counted as part of the second build.
        world.DestroyEverything();
        journal.lines.clear();
        engine::InstantiateNode(world, loaded->root.Get(), nullptr, loaded->file);
        EXPECT_EQ(copied, describe());
    }
}
