// Templates: loading, nested references with overrides, fields, instantiating and copying, and
// the limits a loader keeps: nesting across files, deep JSON, numbers a field cannot hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "audio_support.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "probe.h"

using engine::AssetError;
using engine::SceneObject;
using testing_support::Probe;

// GoogleTest builds a new fixture for each test, so each one starts with an empty world and a
// loader that has read nothing. The members depend on their order: the loader is built from the
// assets, so the assets are declared first and destroyed after it.
class TemplateTest : public ::testing::Test {
protected:
    // This runs before each test, so registering the same type again within one run has to be
    // harmless.
    void SetUp() override { Probe::Register(); }
    engine::Assets assets{std::string(DER_TEST_FIXTURES) + "/engine/assets"};
    engine::Templates templates{assets};
    engine::World world;
};

// Soldier uses Gun as a nested template and overrides parts of it, so each expectation tells which
// side wins: the using node's place and overrides, or the inner file's own values where nothing
// overrides them.
TEST_F(TemplateTest, NestedTemplateWithOverridesBuildsTheWholeTree) {
    auto source = templates.Load("Prefabs/Soldier");
    ASSERT_TRUE(source);
    SceneObject* soldier = engine::Instantiate(world, *source);

    EXPECT_EQ(soldier->Name(), "Soldier") << "the copy keeps its name";
    EXPECT_EQ(soldier->Layer(), 8);
    SceneObject* gun = soldier->Find("Hands/Gun");
    ASSERT_TRUE(gun);
    EXPECT_FLOAT_EQ(gun->GetTransform().LocalPosition().x, 0.3f) << "the using node places the instance";
    // Gun's own file gives the muzzle a count of 2, as the second instance below shows, so 20 can
    // only come from Soldier's override.
    EXPECT_EQ(gun->Find("Muzzle")->GetComponent<Probe>()->count, 20) << "override of a component field";
    EXPECT_EQ(gun->Find("Muzzle")->GetComponent<Probe>()->label, "muzzle") << "other fields kept";
    EXPECT_TRUE(gun->Find("Sight")->ActiveSelf()) << "override of the active flag";
    EXPECT_EQ(gun->GetComponent<Probe>()->count, 1);

    auto* soldierProbe = soldier->GetComponent<Probe>();
    // The reference starts in the outer template and ends in the nested one, so it can be resolved
    // only once the whole tree stands.
    EXPECT_EQ(soldierProbe->target.Get(), gun->Find("Muzzle"));
    ASSERT_EQ(soldierProbe->offsets.size(), 2u);
    EXPECT_FLOAT_EQ(soldierProbe->offsets[1].z, 6);
    auto* muzzleProbe = gun->Find("Muzzle")->GetComponent<Probe>();
    EXPECT_EQ(muzzleProbe->target.Get(), gun) << "'..' is the muzzle's parent, nested or not";
    EXPECT_EQ(muzzleProbe->partner.Get(), gun->Find("Sight")->GetComponent<Probe>());
    EXPECT_TRUE(muzzleProbe->awakeSawFields);

    // The cached template is not changed by instantiating it.
    SceneObject* second = engine::Instantiate(world, *templates.Load("Prefabs/Gun"));
    // Had the overrides been written into the shared Gun, this copy would show 20 and an active
    // Sight instead of 2 and an inactive one.
    EXPECT_EQ(second->Find("Muzzle")->GetComponent<Probe>()->count, 2);
    EXPECT_FALSE(second->Find("Sight")->ActiveSelf());
}

TEST_F(TemplateTest, MissingTemplateIsNothingAndBrokenOnesNameTheFileAndTheFault) {
    // A template that does not exist gives null, while one that exists but is broken throws.
    // Callers have to handle both.
    EXPECT_EQ(templates.Load("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(templates.Load("../engine/assets/Prefabs/Gun"), nullptr) << "paths never leave the assets folder";

    struct Case {
        const char* path;
        const char* message;
        bool atInstantiate;
    };
    // The flag separates two stages. Faults in the structure (a loop, an override path that
    // matches nothing, bad JSON) stop Load, while unknown types and bad fields are found only when
    // the component is built. A case marked false that loads anyway fails at the second ASSERT.
    for (const Case& c : {Case{"Broken/UnknownType", "unknown component type 'NoSuchThing'", true},
                          Case{"Broken/WrongField", "field 'count'", true},
                          Case{"Broken/UnknownField", "has no field 'cuont'", true},
                          Case{"Broken/LoopA", "includes itself", false},
                          Case{"Broken/BadOverride", "override path 'Barrel'", false},
                          Case{"Broken/BadJson", "line 2", false}}) {
        try {
            auto source = templates.Load(c.path);
            ASSERT_TRUE(source) << c.path;
            ASSERT_TRUE(c.atInstantiate) << c.path << " should have failed to load";
            const size_t before = world.RootCount();
            engine::Instantiate(world, *source);
            ADD_FAILURE() << c.path << " instantiated";
            (void)before;
        } catch (const AssetError& e) {
            // The message must hold both the file and the fault. Searching for parts of it leaves
            // the folder in front and the exact wording free.
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string(c.path) + ".json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    // All the cases share the fixture's world, so a single object left by one of them would show
    // here.
    EXPECT_EQ(world.RootCount(), 0u) << "a failed instantiation leaves nothing behind";
}

// These messages are compared whole. Their form is the outermost file, then "in template" and a
// file for each step inward, then the JSON pointer within the innermost file, then the object's
// path from the root being built, then the fault.
TEST_F(TemplateTest, AFaultNamesTheFileItIsWrittenInItsPointerThereAndTheTemplatesOnTheWay) {
    // Templates read from disk are named by their full path, while a node handed to Build is named
    // by whatever text the caller passes, here Scenes/5.json.
    const std::string broken = std::string(DER_TEST_FIXTURES) + "/engine/assets/Broken/Nested/";
    const std::string inner = broken + "Inner.json", outer = broken + "Outer.json";
    const std::string many = "field 'count' of Probe: expected a whole number, found string \"many\"";
    struct Case {
        const char* what;
        const char* templatePath;  // instantiated; or else `node` is built as a node of Scenes/5.json
        nlohmann::json node;
        std::string message;
    };
    // The pointer and the object path count from different places. In the nested case the pointer
    // /children/1/components/0/count is the same as for Inner alone, but the object is
    // 'Outer/Mount/Held/Part' and not 'Inner/Part', because the using node names the instance
    // Held. An override's fault belongs to the file that wrote the override. When two fields are
    // bad, the one listed first in the component is reported, whichever file broke it.
    const std::vector<Case> cases = {
        {"a template's own field", "Broken/Nested/Inner", {},
         inner + ": /children/1/components/0/count: object 'Inner/Part': " + many},
        {"a field of a template inside a template", "Broken/Nested/Outer", {},
         outer + ": in template " + inner + ": /children/1/components/0/count: object 'Outer/Mount/Held/Part': " + many},
        {"the same, reached from a scene", nullptr, R"({"template": "Broken/Nested/Outer"})"_json,
         "Scenes/5.json: in template " + outer + ": in template " + inner +
             ": /children/1/components/0/count: object 'Outer/Mount/Held/Part': " + many},
        {"the same, from a scene node that must be expanded (it renames)", nullptr,
         R"({"template": "Broken/Nested/Outer", "name": "O", "overrides": [{"path": "Mount", "name": "Stand"}]})"_json,
         "Scenes/5.json: in template " + outer + ": in template " + inner +
             ": /children/1/components/0/count: object 'O/Stand/Held/Part': " + many},
        {"a template's override of the template it names", "Broken/Nested/Overriding", {},
         broken + "Overriding.json: /overrides/0/components/Probe/label: object 'Gun/Muzzle': field 'label' of Probe: "
                  "type must be string, but is number"},
        {"a scene's override", nullptr,
         R"({"template": "Prefabs/Gun", "overrides": [{"path": "Sight", "components": {"Probe": {"count": 2.5}}}]})"_json,
         "Scenes/5.json: /overrides/0/components/Probe/count: object 'Gun/Sight': field 'count' of Probe: 2.5 is not a "
         "whole number"},
        {"a scene's override of a field listed before one its template's override broke", nullptr,
         R"({"template": "Broken/Nested/Overriding", "overrides": [{"path": "Muzzle", "components": {"Probe": {"count": "x"}}}]})"_json,
         "Scenes/5.json: /overrides/0/components/Probe/count: object 'Gun/Muzzle': field 'count' of Probe: expected a "
         "whole number, found string \"x\""},
        {"a component the scene adds after the template's", nullptr,
         R"({"template": "Prefabs/Gun", "components": [{"type": "Probe", "label": 5}]})"_json,
         "Scenes/5.json: /components/0/label: object 'Gun': field 'label' of Probe: type must be string, but is number"},
        {"a child the scene adds after the template's", nullptr,
         R"({"template": "Prefabs/Gun", "children": [{"name": "Strap", "position": [0, "a", 0]}]})"_json,
         "Scenes/5.json: /children/0/position: object 'Gun/Strap': field 'position': expected a number, found string "
         "\"a\""},
        {"a component type", nullptr,
         R"({"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "Probe"}, {"type": "Nothing"}]}]})"_json,
         "Scenes/5.json: /children/0/components/1/type: object 'Crate/Lid': unknown component type 'Nothing'"},
        {"a key no node has", nullptr, R"({"template": "Prefabs/Gun", "children": [{"nmae": "Strap"}]})"_json,
         "Scenes/5.json: /children/0/nmae: object '(unnamed)': unknown key 'nmae'"},
        {"a key no node has, in a template inside a template", nullptr, R"({"template": "Broken/Nested/UsesTypo"})"_json,
         "Scenes/5.json: in template " + broken + "UsesTypo.json: in template " + broken +
             "Typo.json: /children/0/colour: object 'Lid': unknown key 'colour'"},
        {"a name that is not a text", nullptr, R"({"name": 5})"_json,
         "Scenes/5.json: /name: object '(unnamed)': 'name' must be a text, not number 5"},
        {"an override path that is not a text", nullptr,
         R"({"name": "G", "template": "Prefabs/Gun", "overrides": [{"path": ["Muzzle"]}]})"_json,
         "Scenes/5.json: /overrides/0/path: object 'G': an override's 'path' must be a text, not an array"},
    };
    for (const Case& c : cases) {
        // This text stays if nothing throws, so a case that builds by mistake fails with a
        // readable difference.
        std::string message = "(built)";
        try {
            // Load is inside the try as well, since some of these faults could surface there. The
            // result is dereferenced unchecked, so each path listed must exist.
            if (c.templatePath)
                engine::Instantiate(world, *templates.Load(c.templatePath));
            else
                templates.Build(world, c.node, "Scenes/5.json");
        } catch (const AssetError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.what;
    }
    EXPECT_EQ(world.RootCount(), 0u) << "a failed build leaves nothing behind";
}

// Copying a live object takes its present state and not the template's, and has to sort its
// references: those that end inside the copied tree move to the copy, the others keep their
// object.
TEST_F(TemplateTest, CopyOfALiveObjectKeepsFieldsAndPointsInsideReferencesAtTheCopy) {
    SceneObject* original = engine::Instantiate(world, *templates.Load("Prefabs/Gun"));
    // The changes are made after instantiating, so a copy that went back to the template would
    // show 2 here and not 99.
    original->Find("Muzzle")->GetComponent<Probe>()->count = 99;
    original->Find("Muzzle")->GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject* outside = world.CreateObject("Outside");
    // Outside is not under the gun, so this reference has no counterpart in the copy and must go
    // on naming the same object.
    original->GetComponent<Probe>()->target = engine::Ref<SceneObject>(outside);

    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* copy = engine::Instantiate(world, *original, holder);
    EXPECT_EQ(copy->Name(), "Gun");
    EXPECT_EQ(copy->Parent(), holder);
    auto* muzzle = copy->Find("Muzzle")->GetComponent<Probe>();
    EXPECT_EQ(muzzle->count, 99);
    EXPECT_FLOAT_EQ(copy->Find("Muzzle")->GetTransform().LocalPosition().y, 2);
    // The muzzle's target was the original gun, its parent. In the copy it must be the new gun, or
    // changes through one would reach the other.
    EXPECT_EQ(muzzle->target.Get(), copy) << "a reference into the tree follows the copy";
    EXPECT_EQ(muzzle->partner.Get(), copy->Find("Sight")->GetComponent<Probe>());
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), outside) << "a reference out of the tree is kept";
    EXPECT_FALSE(copy->Find("Sight")->ActiveSelf());

    // A copy placed inside its own source copies the source as it was, once.
    SceneObject* inner = engine::Instantiate(world, *original, original->Find("Muzzle"));
    EXPECT_EQ(inner->Parent(), original->Find("Muzzle"));
    EXPECT_NE(inner->Find("Muzzle"), nullptr);
    // If the muzzle had n children, it has n + 1 once the copy hangs under it, while the copy's
    // own muzzle has n. A copy that walked the children while adding to them would find itself and
    // go on.
    EXPECT_EQ(inner->Find("Muzzle")->ChildCount(), original->Find("Muzzle")->ChildCount() - 1)
        << "the copy holds no copy of itself";
}

TEST_F(TemplateTest, HooksOfAnInstantiatedTreeRunOnlyForActiveObjects) {
    testing_support::Journal journal;
    // The journal is reached through a static pointer, so it must be set before the instantiation
    // whose hooks are to be recorded.
    testing_support::Recorder::journal = &journal;
    engine::Instantiate(world, *templates.Load("Prefabs/Gun"));
    // The journal is a local, but the world belongs to the fixture and outlives the test body.
    // Clearing the pointer keeps it from naming a dead object when the world is taken down.
    testing_support::Recorder::journal = nullptr;
    // The order is part of the rule: the parent's hook runs before the child's.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gun.created", "muzzle.created"}))
        << "the inactive Sight waits for its activation";
}

TEST_F(TemplateTest, AnInstanceRootTakesItsNamePlaceAndActiveFlagBeforeAnythingIsCreated) {
    testing_support::Journal journal;
    testing_support::Recorder::journal = &journal;
    const auto gunTemplate = templates.Load("Prefabs/Gun");
    // The braces give the root's name, position and active flag. They go in with the call because
    // a change made afterwards would come too late for the creation hooks, which would already
    // have run with the template's values.
    SceneObject* spare = engine::Instantiate(world, *gunTemplate, nullptr, {"Spare", {1, 2, 3}, false});
    EXPECT_TRUE(journal.lines.empty()) << "a root made switched off creates nothing yet";
    EXPECT_EQ(spare->Name(), "Spare");
    EXPECT_EQ(spare->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_EQ(spare->Find("Muzzle")->GetComponent<Probe>()->count, 2) << "the rest is the template's";

    // The hooks held back until now must run inside this call, because the recording stops on the
    // next line. Sight has its own flag off, so it still adds nothing.
    spare->SetActive(true);
    testing_support::Recorder::journal = nullptr;
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gun.created", "muzzle.created"}));
    EXPECT_EQ(engine::Instantiate(world, *gunTemplate)->Name(), "Gun") << "the template itself is unchanged";
}

namespace {

// A tree as text: each object's name, flags, pose and components, the probes' fields with it.
std::string Describe(const SceneObject& o, const std::string& indent = "") {
    // Two trees in different worlds share no pointers, so everything is written as text that can
    // be compared, references included.
    const auto& t = o.GetTransform();
    // std::to_string prints six decimals, so a rounding difference smaller than that does not make
    // two poses unequal.
    const auto v = [](glm::vec3 x) { return std::to_string(x.x) + "," + std::to_string(x.y) + "," + std::to_string(x.z); };
    std::string text = indent + o.Name() + (o.ActiveSelf() ? " on" : " off") + " layer " + std::to_string(o.Layer()) +
                       " at " + v(t.LocalPosition()) + " turned " + v(t.LocalEulerAngles()) + " sized " + v(t.LocalScale());
    // Components are written in their order on the object, so a build that orders them differently
    // is caught too. A component other than Probe shows by its type name alone.
    for (const auto& c : o.Components()) {
        text += " [" + c->TypeName();
        // References are written as paths, with "-" for an empty one. Of the offsets only the
        // number is compared.
        if (const auto* p = dynamic_cast<const Probe*>(c.get()))
            text += " " + std::to_string(p->count) + " " + p->label + " " +
                    (p->target ? p->target->Path() : "-") + " " + (p->partner ? p->partner->Object().Path() : "-") + " " +
                    std::to_string(p->offsets.size());
        text += "]";
    }
    text += "\n";
    // The deeper indent puts the nesting into the text: a child moved one level up gives a
    // different text even when its own line is otherwise the same.
    for (size_t i = 0; i < o.ChildCount(); ++i) text += Describe(*o.Child(i), indent + "  ");
    return text;
}

}  // namespace

// There are two ways to make a node: Expand followed by InstantiateNode, or Build in one go. The
// first serves as the measure for the second, so a change to either that alters names, order,
// poses or errors shows up here.
TEST_F(TemplateTest, BuildingASceneNodeMakesWhatBuildingItsExpansionMakes) {
    // The nodes cover what the two ways could treat differently: replaced root values, templates
    // inside plain children, overrides of several depths including the root (path ""), a rename,
    // and an override aimed at a child the node itself adds.
    const std::vector<std::pair<const char*, nlohmann::json>> nodes = {
        {"a template placed and renamed", R"({"template": "Prefabs/Gun", "name": "Spare", "position": [1, 2, 3]})"_json},
        {"templates within templates, with the using node's components, children and overrides",
         R"({"template": "Prefabs/Soldier", "name": "Hero", "active": false, "rotation": [0, 90, 0],
             "components": [{"type": "Probe", "count": 7, "label": "hero"}],
             "children": [{"template": "Prefabs/Gun", "name": "Backup"},
                          {"name": "Pack", "layer": 3, "children": [{"template": "Prefabs/Gun", "scale": [2, 2, 2]}]}],
             "overrides": [{"path": "Hands/Gun/Muzzle", "components": {"Probe": {"count": 9, "label": "hot"}}},
                           {"path": "Hands", "position": [0, 1, 0]},
                           {"path": "", "components": {"Probe": {"count": 4}}, "scale": [3, 3, 3]}]})"_json},
        {"an override that renames", R"({"template": "Prefabs/Gun", "overrides": [{"path": "Sight", "name": "Scope"}]})"_json},
        {"an override of the node's own child",
         R"({"template": "Prefabs/Gun", "children": [{"name": "Strap"}], "overrides": [{"path": "Strap", "active": false}]})"_json},
        {"a plain node", R"({"name": "Crate", "components": [{"type": "Probe", "count": 5}], "children": [{"template": "Prefabs/Gun"}]})"_json},
    };
    for (const auto& [what, node] : nodes) {
        // Each tree gets a world of its own, so neither can meet the other's objects and nothing
        // carries over to the next node.
        engine::World expandedWorld, builtWorld;
        const std::string file = "scene.json";
        SceneObject* expanded = engine::InstantiateNode(expandedWorld, templates.Expand(node, file), nullptr, file);
        SceneObject* built = templates.Build(builtWorld, node, file);
        ASSERT_TRUE(expanded && built) << what;
        EXPECT_EQ(Describe(*built), Describe(*expanded)) << what;
    }

    // Errors are those of the expansion, named the same way.
    const std::vector<nlohmann::json> broken = {
        R"({"template": "Prefabs/Gun", "overrides": [{"path": "Stock", "active": false}]})"_json,
        R"({"template": "Prefabs/Gun", "overrides": [{"path": "Muzzle", "components": {"Light": {"range": 2}}}]})"_json,
        R"({"template": "Prefabs/Gun", "children": [{"nmae": "Strap"}]})"_json,
        R"({"template": "Prefabs/Gun", "position": "here"})"_json,
    };
    // Both ways get the same broken node and the same file name, so the two messages can be
    // compared in full.
    for (const auto& node : broken) {
        std::string expandError = "(none)", buildError = "(none)";
        engine::World a, b;
        try {
            engine::InstantiateNode(a, templates.Expand(node, "scene.json"), nullptr, "scene.json");
        } catch (const AssetError& e) {
            expandError = e.what();
        }
        try {
            templates.Build(b, node, "scene.json");
        } catch (const AssetError& e) {
            buildError = e.what();
        }
        // Without this line a node that both ways accept would pass, because "(none)" equals
        // "(none)".
        EXPECT_NE(expandError, "(none)") << node.dump();
        EXPECT_EQ(buildError, expandError) << node.dump();
        EXPECT_EQ(b.ObjectCount(), 0u) << "nothing is left of a tree that failed";
    }
}

// Templates written by the test into a folder of their own: long chains, deep nesting and bad
// numbers are made here rather than committed.
class GeneratedTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::Register(); }
    void Write(const std::string& path, const std::string& text) {
        // Paths are written as the loader takes them, with slashes and no extension: "Deep/A"
        // becomes Deep/A.json, and its folder is made when needed.
        const auto file = folder.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line ends as given, so the lines and columns in messages match the
        // text. The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it. Writing the same path again replaces the file.
        std::ofstream(file, std::ios::binary) << text;
    }
    // The message of the AssetError that loading `path` throws ("" when it loads).
    std::string LoadError(engine::Templates& templates, const std::string& path) {
        try {
            // A missing file gives null and no error, so it gets a text of its own. Otherwise a
            // misspelt path would pass for a template that loads.
            if (!templates.Load(path)) return "no template at " + path;
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    // The folder comes before the assets that are built from its path. There is no loader here:
    // the tests make their own, which lets them decide what has been loaded before.
    testing_support::TempFolder folder;
    engine::Assets assets{folder.Path()};
    engine::World world;
};

TEST_F(GeneratedTemplateTest, TemplatesNestedPastTheLimitAreAnErrorHoweverTheyWereLoaded) {
    // Chain/T0 stands for T1, which stands for T2 … up to T64: 65 templates inside one another.
    const int last = engine::maxTemplateNesting;
    // Files T0 to T63 each hold nothing but a reference to the next, so the objects do not nest at
    // all and only the count of templates can reach its limit.
    for (int i = 0; i < last; ++i)
        Write("Chain/T" + std::to_string(i), R"({ "template": "Chain/T)" + std::to_string(i + 1) + R"(" })");
    Write("Chain/T" + std::to_string(last), R"({ "name": "Leaf", "components": [ { "type": "Probe" } ] })");

    // The second pass loads the inner chain first. A loader that counted only the files it opens
    // on the way down would then see one step from T0 to a cached T1 and miss the limit, so the
    // depth of what is already loaded must count as well.
    for (bool innerFirst : {false, true}) {
        SCOPED_TRACE(innerFirst ? "the inner chain was loaded before" : "all loaded at once");
        // A new loader for each pass, so that the first pass leaves nothing loaded for the second.
        engine::Templates templates(assets);
        if (innerFirst) {
            // T1 to T64 are 64 templates, exactly the limit.
            auto inner = templates.Load("Chain/T1");
            ASSERT_TRUE(inner) << "64 templates are within the limit";
            // No node on the way gives a name, so the innermost one comes through.
            EXPECT_EQ(engine::Instantiate(world, *inner)->Name(), "Leaf");
        }
        const std::string message = LoadError(templates, "Chain/T0");
        // A long chain is shortened in the middle, keeping the first and last three names. The 64
        // is written out here, so changing the constant means changing this text.
        EXPECT_NE(message.find("Chain/T0.json: templates nest deeper than 64 (Chain/T0 -> Chain/T1 -> Chain/T2 -> "
                               "... -> Chain/T62 -> Chain/T63 -> Chain/T64)"),
                  std::string::npos)
            << message;
        // The failure belongs to T0 alone: the same loader must still give T1, whether or not it
        // had loaded it before.
        EXPECT_EQ(LoadError(templates, "Chain/T1"), "") << "a failed outer template leaves the inner ones usable";
    }
}

namespace {

// A template whose objects nest `levels` deep, the deepest standing for `inner` (or a leaf).
std::string DeepTemplate(int levels, const std::string& inner) {
    std::string text;
    // The loop opens levels - 1 objects and the line after it adds the last one, so 60 levels are
    // L1 to L59 and the bottom node.
    for (int i = 1; i < levels; ++i) text += R"({ "name": "L)" + std::to_string(i) + R"(", "children": [ )";
    // A bottom node that stands for a template becomes that template's root, so the two share a
    // level: 60 and 60 make 119, not 120.
    text += inner.empty() ? R"({ "name": "Bottom" })" : R"({ "template": ")" + inner + R"(" })";
    for (int i = 1; i < levels; ++i) text += " ] }";
    return text;
}

}  // namespace

// No single file comes near the limit of 128 objects. Only the sum across files passes it, so
// depth must be added up through the references, cached ones included.
TEST_F(GeneratedTemplateTest, ObjectsNestedPastTheLimitAcrossTemplatesAreAnError) {
    // 60 levels each: C alone is 60 deep, B (with C) 119, A (with B and C) 178.
    Write("Deep/A", DeepTemplate(60, "Deep/B"));
    Write("Deep/B", DeepTemplate(60, "Deep/C"));
    Write("Deep/C", DeepTemplate(60, ""));
    for (bool innerFirst : {false, true}) {
        SCOPED_TRACE(innerFirst ? "B was loaded before" : "all loaded at once");
        engine::Templates templates(assets);
        if (innerFirst) {
            // At 119 levels B is within the limit and must load. A puts 59 more on top of it.
            auto b = templates.Load("Deep/B");
            ASSERT_TRUE(b);
            SceneObject* root = engine::Instantiate(world, *b);
            SceneObject* bottom = root;
            // The root counts as the first level, as it does in the loader's limit.
            int depth = 1;
            while (bottom->ChildCount() > 0) {
                bottom = bottom->Child(0);
                ++depth;
            }
            EXPECT_EQ(depth, 119);
            EXPECT_EQ(bottom->Name(), "Bottom");
            world.Destroy(root);
            world.EndFrame();
        }
        const std::string message = LoadError(templates, "Deep/A");
        EXPECT_NE(message.find("Deep/A.json: objects nest deeper than 128 through templates "
                               "(Deep/A -> Deep/B -> Deep/C)"),
                  std::string::npos)
            << message;
    }
}

TEST_F(GeneratedTemplateTest, DeeplyNestedJsonIsAnErrorNamingTheFileAndTheLimit) {
    // The first depth is one past the limit. The large ones show that the text is refused early: a
    // reader that called itself once for each bracket could run out of stack on them.
    for (int depth : {engine::maxJsonDepth + 1, 100'000, 1'000'000}) {
        SCOPED_TRACE(depth);
        // The nesting sits in a field value, where nothing else would stop it.
        Write("Deep/Json", R"({ "name": "X", "components": [ { "type": "Probe", "offsets": )" +
                               std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') +
                               " } ] }");
        engine::Assets fresh(folder.Path());  // JSON is cached per assets folder
        engine::Templates templates(fresh);
        const std::string message = LoadError(templates, "Deep/Json");
        // The first bracket past the limit: 3 levels of the node, then the field's arrays.
        const size_t column = std::string(R"({ "name": "X", "components": [ { "type": "Probe", "offsets": )").size() +
                              static_cast<size_t>(engine::maxJsonDepth - 3) + 1;
        // The text before the brackets is 61 characters long and has three levels open. So 125
        // more brackets are allowed and the 126th is at fault, at column 61 + 125 + 1 = 187. It is
        // the same for all three depths, because the first bracket too many is the one reported.
        EXPECT_NE(message.find("Deep/Json.json: line 1, column " + std::to_string(column) +
                               ": arrays and objects nest deeper than 128"),
                  std::string::npos)
            << message;
    }
}

TEST(JsonTextTest, NestingUpToTheLimitReadsAndBracketsInTextsDoNotCount) {
    // The limit itself is allowed: 128 open brackets read, and only the 129th level is refused.
    const std::string deepest = std::string(engine::maxJsonDepth, '[') + std::string(engine::maxJsonDepth, ']');
    EXPECT_NO_THROW(engine::ParseJsonText(deepest, "Deep.json"));
    // Inside a text, brackets and escaped quotes are characters; the position still points at
    // the bracket that passes the limit.
    const std::string text = R"({ "a": "[[{\"[", "b": )" + std::string(engine::maxJsonDepth, '[') + "]";
    try {
        engine::ParseJsonText(text, "Deep.json");
        FAIL() << "read";
    } catch (const AssetError& e) {
        // Searching from 20 skips the brackets inside the text value and finds the first real one
        // at index 22. The object is the first level, so the 128th bracket is the one too many:
        // index 22 + 127 = 149, column 150. Had the brackets in the text counted, the column would
        // be smaller.
        const size_t column = text.find('[', 20) + static_cast<size_t>(engine::maxJsonDepth) - 1 + 1;
        EXPECT_EQ(std::string(e.what()),
                  "Deep.json: line 1, column " + std::to_string(column) + ": arrays and objects nest deeper than 128");
    }
}

TEST_F(GeneratedTemplateTest, ANumberTooLargeForADoubleNamesTheLineAndColumn) {
    // The largest double is about 1.8e308, so 1e309 has no finite value. On the second line the
    // number starts after two spaces, the key and "[0, ", which makes column 19.
    Write("Huge", "{ \"name\": \"X\",\n  \"position\": [0, 1e309, 0] }");
    engine::Templates templates(assets);
    EXPECT_NE(LoadError(templates, "Huge").find("Huge.json: line 2, column 19: number 1e309 does not fit a double"),
              std::string::npos)
        << LoadError(templates, "Huge");
}

namespace {

// A component with a field of each number kind the registry checks.
class Gauge : public engine::Component {
public:
    // In JSON a mode is written as its number, and it is checked against the range of int, the
    // type beneath this enum.
    enum class Mode { Off = 0, On = 1 };
    unsigned limit = 0;
    Mode mode = Mode::Off;
    float scale = 0;
    std::vector<int> steps;
    static void Register() {
        // The names given here are the keys a template uses and the ones error messages show. More
        // than one test calls this, so repeating it must do no harm.
        engine::ComponentRegistry::Global()
            .Register<Gauge>("Gauge")
            .Field("limit", &Gauge::limit)
            .Field("mode", &Gauge::mode)
            .Field("scale", &Gauge::scale)
            .Field("steps", &Gauge::steps);
    }
};

}  // namespace

// A plain cast would turn most of these values into something else without a word: -1 into
// 4294967295, 2.5 into 2, 1e300 into infinity. The rule is to refuse what the type cannot hold
// exactly as a whole number, or within range for a float.
TEST_F(GeneratedTemplateTest, NumberFieldsTakeOnlyValuesTheirTypeHolds) {
    Gauge::Register();
    struct Case {
        const char* node;
        const char* message;
    };
    for (const Case& c : {
             // This is 2 to the power 64, one more than the largest 64-bit integer, so the JSON
             // library keeps it as a double, and the message shows it in that form.
             Case{R"("layer": 18446744073709551616)", "field 'layer': 1.8446744073709552e+19 is "},
             Case{R"("layer": 2.5)", "field 'layer': 2.5 is not a whole number"},
             Case{R"("layer": 32)", "field 'layer': "},
             Case{R"("layer": "Nowhere")", "no layer is named 'Nowhere'"},
             Case{R"("components": [ { "type": "Probe", "count": 2147483648 } ])",
                  "field 'count' of Probe: 2147483648 is out of range for a whole number (-2147483648 to 2147483647)"},
             Case{R"("components": [ { "type": "Probe", "count": -2147483649 } ])", "-2147483649 is out of range"},
             Case{R"("components": [ { "type": "Probe", "count": 1e20 } ])", "1e+20 is out of range"},
             Case{R"("components": [ { "type": "Probe", "count": true } ])",
                  "field 'count' of Probe: expected a whole number, found boolean true"},
             Case{R"("components": [ { "type": "Gauge", "limit": -1 } ])",
                  "field 'limit' of Gauge: -1 is out of range for a whole number (0 to 4294967295)"},
             Case{R"("components": [ { "type": "Gauge", "mode": 2147483648 } ])", "field 'mode' of Gauge: 2147483648 is out"},
             Case{R"("components": [ { "type": "Gauge", "mode": 0.5 } ])", "field 'mode' of Gauge: 0.5 is not a whole"},
             Case{R"("components": [ { "type": "Gauge", "scale": 1e300 } ])",
                  "field 'scale' of Gauge: 1e+300 is out of range for a float"},
             Case{R"("components": [ { "type": "Gauge", "steps": [1, 2.5] } ])",
                  "field 'steps' of Gauge: element 1: 2.5 is not a whole number"},
             Case{R"("position": [0, 1e300, 0])", "field 'position': 1e+300 is out of range for a float"},
         }) {
        SCOPED_TRACE(c.node);
        // Each case is only the part that matters. It is wrapped into a full node here, so the
        // object is always named Pool.
        const nlohmann::json node = engine::ParseJsonText(std::string(R"({ "name": "Pool", )") + c.node + " }", "Pool.json");
        try {
            // The last argument is used to name the source in messages; no such file has been
            // written. It differs from the name given to the parser, so the check below also shows
            // which of the two is reported.
            engine::InstantiateNode(world, node, nullptr, "Prefabs/Pool.json");
            ADD_FAILURE() << "built";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            // rfind from position 0 tests whether the message starts with this text. The slash
            // after the file name is the start of the JSON pointer.
            EXPECT_EQ(message.rfind("Prefabs/Pool.json: /", 0), 0u) << message;
            EXPECT_NE(message.find(": object 'Pool': "), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    // This has to come before the nodes below, which are meant to succeed and stay in the world.
    EXPECT_EQ(world.RootCount(), 0u) << "a refused node leaves nothing behind";

    // A layer may be named.
    EXPECT_EQ(engine::InstantiateNode(world, nlohmann::json::parse(R"({ "name": "Hud", "layer": "UI" })"), nullptr,
                                      "Prefabs/Hud.json")
                  ->Layer(),
              5);

    // The ends of each range, and whole numbers written with a fraction part, are accepted.
    SceneObject* built = engine::InstantiateNode(
        world,
        nlohmann::json::parse(R"({ "name": "Edges", "layer": 3.0, "components": [
            { "type": "Probe", "count": -2147483648 },
            { "type": "Gauge", "limit": 4294967295, "mode": 1.0, "steps": [2147483647, -4.0] } ] })"),
        nullptr, "Prefabs/Edges.json");
    // 3.0 is a double in JSON but has no fraction, so it counts as a whole number. The test is the
    // value, not the way it is written.
    EXPECT_EQ(built->Layer(), 3);
    EXPECT_EQ(built->GetComponent<Probe>()->count, -2147483648);
    auto* gauge = built->GetComponent<Gauge>();
    EXPECT_EQ(gauge->limit, 4294967295u);
    EXPECT_EQ(gauge->mode, Gauge::Mode::On);
    EXPECT_EQ(gauge->steps, (std::vector<int>{2147483647, -4}));
}

namespace {

// `count` copies of `item`, comma-separated, for generated arrays.
std::string Repeat(const std::string& item, int count) {
    std::string text;
    // The comma goes before each item but the first, because JSON allows none at the end.
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + item;
    return text;
}

}  // namespace

// The limits count what a file makes in total, with each use of a template counted in full. Small
// files can therefore pass them: Rows50 has only 50 entries but stands for 50,001 objects.
TEST_F(GeneratedTemplateTest, WhatOneFileMakesHasLimits) {
    // A row is 1,000 objects: 49 rows and their grid are 49,001, within the limit; 50 rows are not.
    Write("Big/Row", R"({ "name": "Row", "children": [ )" + Repeat(R"({ "name": "C" })", 999) + " ] }");
    // A grid of 49 rows makes 1 + 49 x 1,000 = 49,001 objects. The fiftieth row, /children/49,
    // would take it to 50,001, past the 50,000 allowed, so the error points at that child.
    Write("Big/Rows49", R"({ "name": "Grid", "children": [ )" + Repeat(R"({ "template": "Big/Row" })", 49) + " ] }");
    Write("Big/Rows50", R"({ "name": "Grid", "children": [ )" + Repeat(R"({ "template": "Big/Row" })", 50) + " ] }");
    // 64 components on one object are within the limit, 65 (in the template or added by its user) are not.
    Write("Big/Wide64", R"({ "name": "Wide", "components": [ )" + Repeat(R"({ "type": "Probe" })", 64) + " ] }");
    Write("Big/Wide65", R"({ "name": "Wide", "components": [ )" + Repeat(R"({ "type": "Probe" })", 65) + " ] }");
    // The file lists a single component, but it joins the template's 64 on the same object and
    // makes 65.
    Write("Big/Wider", R"({ "template": "Big/Wide64", "components": [ { "type": "Probe" } ] })");
    // 1,000 objects of 51 components are 51,000; two of them pass the 100,000 components a file may make.
    Write("Big/Busy", R"({ "name": "Busy", "children": [ )" +
                          Repeat(R"({ "name": "B", "components": [ )" + Repeat(R"({ "type": "Probe" })", 51) + " ] }", 1000) +
                          " ] }");
    // Two of Busy make 102,000 components but only 2,003 objects with the root, so nothing but the
    // component limit can stop it.
    Write("Big/Busier", R"({ "name": "Busier", "children": [ { "template": "Big/Busy" }, { "template": "Big/Busy" } ] })");

    const std::string at = folder.Path().string() + "/Big/";
    struct Case {
        const char* path;
        std::string message;  // "" when it loads
    };
    // One loader serves all the cases, so Row, Wide64 and Busy are used again after they were
    // first read. The counts must come out the same then.
    engine::Templates templates(assets);
    for (const Case& c : {
             Case{"Big/Rows49", ""},
             Case{"Big/Rows50", at + "Rows50.json: /children/49: object '(unnamed)': the file makes more than the 50000 "
                                     "objects one scene or template may make"},
             Case{"Big/Wide64", ""},
             Case{"Big/Wide65", at + "Wide65.json: object 'Wide': has 65 components; one object may have 64"},
             Case{"Big/Wider", at + "Wider.json: object '(unnamed)': has 65 components; one object may have 64"},
             Case{"Big/Busier", at + "Busier.json: /children/1: object '(unnamed)': the file makes more than the 100000 "
                                     "components one scene or template may make"},
         })
        EXPECT_EQ(LoadError(templates, c.path), c.message) << c.path;
    // The totals kept with a loaded template take in its root and everything nested in it. An
    // outer file can add them up without walking the tree again.
    EXPECT_EQ(templates.Load("Big/Rows49")->objects, 49'001);
    EXPECT_EQ(templates.Load("Big/Busy")->components, 51'000);
}

namespace {

// Makes a copy of a template under itself as it is created, as a gun makes its parts.
class Maker : public engine::Component {
public:
    std::string what;
    static void Register() { engine::ComponentRegistry::Global().Register<Maker>("Maker").Field("what", &Maker::what); }

protected:
    // This runs while the tree that holds the component is still being created, so one creation
    // starts inside another. The new tree goes under this component's object.
    void OnCreated() override { engine::InstantiateResource(GetWorld(), what, &Object()); }
};

}  // namespace

TEST_F(GeneratedTemplateTest, TreesThatMakeTreesAsTheyAreCreatedStopAtALimit) {
    Maker::Register();
    Write("Loop/Holder", R"({ "name": "Holder", "components": [ { "type": "Maker", "what": "Loop/Gun" } ] })");
    Write("Loop/Gun", R"({ "name": "Gun", "children": [ { "name": "Muzzle" } ] })");
    Write("Loop/Self", R"({ "name": "Self", "components": [ { "type": "Maker", "what": "Loop/Self" } ] })");
    // InstantiateResource gets only the world and a path, yet reads from this test's folder, so
    // the loader is made before the first call and lives through the last.
    engine::Templates templates(assets);
    SceneObject* holder = engine::InstantiateResource(world, "Loop/Holder");
    ASSERT_TRUE(holder);
    // The nested tree is already there when the outer call returns, so a caller can look for its
    // parts at once.
    EXPECT_TRUE(holder->Find("Gun/Muzzle")) << "a tree made as another is created";
    try {
        // Each Self makes another Self before its own creation ends, so without a limit this would
        // go on until the stack ran out. No file includes itself here, so the loader's check for
        // loops cannot see it: the limit has to be kept while creating.
        engine::InstantiateResource(world, "Loop/Self");
        ADD_FAILURE() << "a template that makes itself was made";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), folder.Path().string() +
                                             "/Loop/Self.json: trees made as others are created nest deeper than 32 "
                                             "(does 'Self' make itself again?)");
    }
}

TEST_F(GeneratedTemplateTest, EveryCopyOfATemplateTakesItsFieldsAndFailsOnABadOneAlike) {
    Gauge::Register();
    // The fields cover the kinds that could go wrong when values are kept and copied: a text too
    // long to be stored inside the string object, lists, references to an object and to a
    // component, and the largest unsigned value.
    Write("Copies/Good", R"({ "name": "Good", "components": [
        { "type": "Probe", "count": 7, "label": "a long label that lives on the heap", "target": "Tip",
          "partner": "Tip", "offsets": [[1, 2, 3]] },
        { "type": "Gauge", "limit": 4294967295, "mode": 1, "steps": [4, 5] } ],
      "children": [ { "name": "Tip", "components": [ { "type": "Probe", "partner": null } ] } ] })");
    Write("Copies/Bad", R"({ "name": "Bad", "components": [ { "type": "Gauge", "limit": -1 } ] })");
    engine::Templates templates(assets);
    // The first copies come from the file, the later ones from what was read of it once: each
    // its own values, and references into its own tree.
    std::vector<SceneObject*> copies;
    // Four rounds, so that both the first reading of the file and the use of what was kept from it
    // are checked with the same expectations.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SceneObject* copy = engine::InstantiateResource(world, "Copies/Good");
        ASSERT_TRUE(copy);
        auto* probe = copy->GetComponent<Probe>();
        EXPECT_EQ(probe->count, 7);
        EXPECT_EQ(probe->label, "a long label that lives on the heap");
        // Each copy must point at its own Tip. A reference kept from the first copy would still
        // look valid, but name an object in another tree.
        EXPECT_EQ(probe->target.Get(), copy->Find("Tip"));
        EXPECT_EQ(probe->partner.Get(), copy->Find("Tip")->GetComponent<Probe>());
        EXPECT_EQ(probe->offsets, (std::vector<glm::vec3>{{1, 2, 3}}));
        EXPECT_EQ(copy->GetComponent<Gauge>()->limit, 4294967295u);
        EXPECT_EQ(copy->GetComponent<Gauge>()->mode, Gauge::Mode::On);
        EXPECT_EQ(copy->GetComponent<Gauge>()->steps, (std::vector<int>{4, 5}));
        // A copy changed does not change the next.
        probe->label = "changed";
        probe->offsets.push_back({9, 9, 9});
        copy->GetComponent<Gauge>()->steps.clear();
        // The copies stay in the world, so later rounds are built while the earlier, changed ones
        // still exist. Their number is needed for the last check.
        copies.push_back(copy);
    }
    // A failure must not depend on what was kept from the attempt before: each try throws the same
    // full message, and none gives a half-filled component instead.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        try {
            engine::InstantiateResource(world, "Copies/Bad");
            ADD_FAILURE() << "built";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), folder.Path().string() +
                                                 "/Copies/Bad.json: /components/0/limit: object 'Bad': field 'limit' of "
                                                 "Gauge: -1 is out of range for a whole number (0 to 4294967295)");
        }
    }
    // Only the four good copies are roots. The four refused ones add nothing.
    EXPECT_EQ(world.RootCount(), copies.size()) << "a refused copy leaves nothing behind";
}
