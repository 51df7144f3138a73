// Templates: loading, nested references with overrides, fields, instantiating and copying.
#include <gtest/gtest.h>

#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "probe.h"

using engine::AssetError;
using engine::SceneObject;
using testing_support::Probe;

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::Register(); }
    engine::Assets assets{std::string(DER_TEST_FIXTURES) + "/engine/assets"};
    engine::Templates templates{assets};
    engine::World world;
};

TEST_F(TemplateTest, NestedTemplateWithOverridesBuildsTheWholeTree) {
    auto source = templates.Load("Prefabs/Soldier");
    ASSERT_TRUE(source);
    SceneObject* soldier = engine::Instantiate(world, *source);

    EXPECT_EQ(soldier->Name(), "Soldier") << "the copy keeps its name";
    EXPECT_EQ(soldier->Layer(), 8);
    SceneObject* gun = soldier->Find("Hands/Gun");
    ASSERT_TRUE(gun);
    EXPECT_FLOAT_EQ(gun->GetTransform().LocalPosition().x, 0.3f) << "the using node places the instance";
    EXPECT_EQ(gun->Find("Muzzle")->GetComponent<Probe>()->count, 20) << "override of a component field";
    EXPECT_EQ(gun->Find("Muzzle")->GetComponent<Probe>()->label, "muzzle") << "other fields kept";
    EXPECT_TRUE(gun->Find("Sight")->ActiveSelf()) << "override of the active flag";
    EXPECT_EQ(gun->GetComponent<Probe>()->count, 1);

    auto* soldierProbe = soldier->GetComponent<Probe>();
    EXPECT_EQ(soldierProbe->target.Get(), gun->Find("Muzzle"));
    ASSERT_EQ(soldierProbe->offsets.size(), 2u);
    EXPECT_FLOAT_EQ(soldierProbe->offsets[1].z, 6);
    auto* muzzleProbe = gun->Find("Muzzle")->GetComponent<Probe>();
    EXPECT_EQ(muzzleProbe->target.Get(), gun) << "'..' is the muzzle's parent, nested or not";
    EXPECT_EQ(muzzleProbe->partner.Get(), gun->Find("Sight")->GetComponent<Probe>());
    EXPECT_TRUE(muzzleProbe->awakeSawFields);

    // The cached template is not changed by instantiating it.
    SceneObject* second = engine::Instantiate(world, *templates.Load("Prefabs/Gun"));
    EXPECT_EQ(second->Find("Muzzle")->GetComponent<Probe>()->count, 2);
    EXPECT_FALSE(second->Find("Sight")->ActiveSelf());
}

TEST_F(TemplateTest, MissingTemplateIsNothingAndBrokenOnesNameTheFileAndTheFault) {
    EXPECT_EQ(templates.Load("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(templates.Load("../engine/assets/Prefabs/Gun"), nullptr) << "paths never leave the assets folder";

    struct Case {
        const char* path;
        const char* message;
        bool atInstantiate;
    };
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
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string(c.path) + ".json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    EXPECT_EQ(world.RootCount(), 0u) << "a failed instantiation leaves nothing behind";
}

TEST_F(TemplateTest, CopyOfALiveObjectKeepsFieldsAndPointsInsideReferencesAtTheCopy) {
    SceneObject* original = engine::Instantiate(world, *templates.Load("Prefabs/Gun"));
    original->Find("Muzzle")->GetComponent<Probe>()->count = 99;
    original->Find("Muzzle")->GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject* outside = world.CreateObject("Outside");
    original->GetComponent<Probe>()->target = engine::Ref<SceneObject>(outside);

    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* copy = engine::Instantiate(world, *original, holder);
    EXPECT_EQ(copy->Name(), "Gun");
    EXPECT_EQ(copy->Parent(), holder);
    auto* muzzle = copy->Find("Muzzle")->GetComponent<Probe>();
    EXPECT_EQ(muzzle->count, 99);
    EXPECT_FLOAT_EQ(copy->Find("Muzzle")->GetTransform().LocalPosition().y, 2);
    EXPECT_EQ(muzzle->target.Get(), copy) << "a reference into the tree follows the copy";
    EXPECT_EQ(muzzle->partner.Get(), copy->Find("Sight")->GetComponent<Probe>());
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), outside) << "a reference out of the tree is kept";
    EXPECT_FALSE(copy->Find("Sight")->ActiveSelf());
}

TEST_F(TemplateTest, HooksOfAnInstantiatedTreeRunOnlyForActiveObjects) {
    testing_support::Journal journal;
    testing_support::Recorder::journal = &journal;
    engine::Instantiate(world, *templates.Load("Prefabs/Gun"));
    testing_support::Recorder::journal = nullptr;
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gun.created", "muzzle.created"}))
        << "the inactive Sight waits for its activation";
}
