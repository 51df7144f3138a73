// A headless world with the shipped resources, a fresh save store in a temporary folder and
// the game state back at its process-start values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/register_engine.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/register_game.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        game::PlayerSystem::ResetForTests();
        dataDir = std::filesystem::temp_directory_path() /
                  ("der-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        OpenStore();
    }
    void TearDown() override {
        world.reset();
        store.reset();
        game::PlayerSystem::ResetForTests();
        std::filesystem::remove_all(dataDir);
    }
    // Closes and reopens the save, as a new start of the game would.
    void OpenStore() {
        store.reset();
        store = std::make_unique<engine::KeyValueStore>(dataDir / "save.db");
    }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) world->RunFrame(dt);
    }

    std::filesystem::path dataDir;
    engine::Assets assets{DER_ASSETS_DIR};
    engine::Templates templates{assets};
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(1);
};

}  // namespace testing_support
