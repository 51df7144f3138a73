// The zombie yard played headless: the walker comes through every model in every way of
// waiting, they come at him and die, the pools keep to their sizes, and loading another scene
// leaves no zombie, burst, tracer or subscription behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/runtime.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/core/player_system.h"
#include "game/player/bullet_factory.h"
#include "game/pool/scene_auto_restore_object_pool.h"
#include "game/world/bleed_factory.h"
#include "game/world/zombie1_factory.h"
#include "game/world/zombie2_factory.h"
#include "game/world/zombie3_factory.h"
#include "game/world/zombie_system.h"

namespace {

class ZombieYardTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllComponents();
        game::PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
        store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        ASSERT_TRUE(scenes.LoadSceneNow("ZombieYard"));
    }
    void TearDown() override {
        game::PlayerSystem::ResetForTests();
        store.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    // The idle copies a pool keeps never pass its maxCount.
    void ExpectPoolWithinSize(const char* name) {
        engine::SceneObject* object = world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        auto* pool = object->GetComponent<game::SceneAutoRestoreObjectPool>();
        EXPECT_LE(pool->IdleCount(), pool->maxCount) << name;
    }
    size_t ObjectsNamed(const std::string& prefix) {
        size_t n = 0;
        const auto walk = [&](const auto& self, const engine::SceneObject& o) -> void {
            n += o.Name().rfind(prefix, 0) == 0 && !o.IsDestroying();
            for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i));
        };
        for (size_t i = 0; i < world.RootCount(); ++i) walk(walk, *world.Root(i));
        return n;
    }

    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("der-yard-" + std::to_string(::getpid()));
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world{5};
    engine::SceneManager scenes{world, assets, templates};
};

}  // namespace

TEST_F(ZombieYardTest, TheWalkerMeetsEveryKindOfZombieAndTheSceneLeavesNothingBehind) {
    const nlohmann::json& summary = world.Summary();
    EXPECT_EQ(summary.value("zombies", 0), 15);
    EXPECT_EQ(game::ZombieSystem::AllZombies.size(), 15u);
    for (int second = 0; second < 40; ++second) {
        Frames(60);
        for (const char* pool : {"Zombie1ObjectPool", "Zombie2ObjectPool", "Zombie3ObjectPool", "BleedObjectPool",
                                 "BulletObjectPool"})
            ExpectPoolWithinSize(pool);
    }
    // Forty seconds on, he has walked through all five rows: every zombie has come at him or
    // been shot, blown up or thrown on the way.
    EXPECT_GT(summary.value("shots", 0), 10);
    EXPECT_GT(summary.value("kills", 0), 8);
    EXPECT_GT(summary.value("bites", 0), 0);
    const nlohmann::json& states = summary["zombie_states"];
    int dead = 0;
    for (const char* death : {"Death0", "Death1", "Death2"}) dead += states.value(death, 0);
    EXPECT_GT(dead, 8) << states.dump();
    EXPECT_EQ(states.value("Idle3", 0), 0) << "every lurker has climbed out: " << states.dump();

    ASSERT_TRUE(scenes.LoadSceneNow("Showcase"));
    Frames(1);
    EXPECT_EQ(ObjectsNamed("Zombie"), 0u);
    EXPECT_EQ(ObjectsNamed("Bleed"), 0u);
    EXPECT_EQ(ObjectsNamed("Bullet"), 0u);
    EXPECT_FALSE(game::Zombie1Factory::Instance);
    EXPECT_FALSE(game::Zombie2Factory::Instance);
    EXPECT_FALSE(game::Zombie3Factory::Instance);
    EXPECT_FALSE(game::BleedFactory::Instance);
    EXPECT_FALSE(game::BulletFactory::Instance);
    EXPECT_EQ(game::ZombieSystem::EventRefreshAttacked.Count(), 0u);
    EXPECT_TRUE(game::ZombieSystem::Zombies.empty());
    EXPECT_TRUE(game::ZombieSystem::AllZombies.empty());
}
