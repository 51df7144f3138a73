// A world of the whole game on a fresh save of its own, as the battle and campaign tests play
// it: every component registered, the state hub reset, the real assets and scenes on a
// 540 x 960 screen. Each test's folder and save go with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/runtime.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/core/player_system.h"
#include "game/world/zombie_system.h"

namespace testing_support {

class AppWorldFixture : public ::testing::Test {
protected:
    // `name` tells the test's folder apart; `seed` is the world's generator.
    AppWorldFixture(const std::string& name, uint32_t seed)
        : dataDir(std::filesystem::temp_directory_path() / ("der-" + name + "-" + std::to_string(::getpid()))),
          world(seed) {}

    void SetUp() override {
        app::RegisterAllComponents();
        game::PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
        store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
        world.SetScreenSize({540, 960});
    }
    void TearDown() override {
        scenes.LoadSceneNow("Showcase");
        game::ZombieSystem::ClearLists();
        game::PlayerSystem::ResetForTests();
        store.reset();
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    engine::World world;
    engine::SceneManager scenes{world, assets, templates};
};

}  // namespace testing_support
