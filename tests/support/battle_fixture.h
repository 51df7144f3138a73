// A real battle from the shipped resources: a level's scene opened as a later start of the game
// opens it (the title scene has run, the drop from the sky and the tutorial are done), with its
// rig, guns, pools, HUD and menu, on a 540 x 960 screen. The battle is started from the menu's
// Play button, pressed as a player would. Zombies a test needs are placed with Place.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/config/zombie_reference.h"
#include "game/core/define.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/scenes/game_manager.h"
#include "game/world/zombie.h"
#include "game/world/zombie_spawning.h"
#include "game/world/zombie_system.h"
#include "support/game_fixture.h"
#include "support/later_start.h"

namespace testing_support {

class BattleFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->SetScreenSize({540, 960});
        scenes = std::make_unique<engine::SceneManager>(*world, assets, templates);
    }
    void TearDown() override {
        world->DestroyEverything();
        scenes.reset();
        game::ZombieSystem::ClearLists();
        GameFixture::TearDown();
    }

    // Opens the level's battle (or, with `scene`, that scene at that current level: the
    // challenge) and runs it until the battle has started; false if it did not.
    bool OpenBattle(int level = 1, const std::string& scene = {}) {
        using game::PlayerSystem;
        PretendLaterStart(level);
        if (!scenes->LoadSceneNow(scene.empty() ? std::to_string(level) : scene)) return false;
        Frames(1);
        if (!PlayerSystem::IsStartGame)
            if (engine::SceneObject* play = world->Find("Canvas/MainPanel/PlayButton")) Tap(ScreenCentre(*play));
        for (int i = 0; i < 60 && !PlayerSystem::IsStartGame; ++i) Frames(1);
        rig = world->Find<game::Player>("Player");
        return PlayerSystem::IsStartGame && rig;
    }

    // Takes the level's zombies off the road and stops the director making more: the zombies a
    // test places are then the only ones.
    void ClearRoad() {
        for (game::GameManager* director : world->FindComponents<game::GameManager>()) director->SetEnabled(false);
        for (const auto& zombie : game::ZombieSystem::AllZombies)
            if (zombie) zombie->Object().SetActive(false);
        game::ZombieSystem::ClearLists();
    }

    // A press and release at a screen point, a frame each, as a finger or the mouse would.
    void Tap(glm::vec2 at, int pointer = 0) {
        engine::Input& input = world->GetSystem<engine::Input>();
        input.InjectPointer(engine::PointerEvent::Kind::Down, pointer, at);
        Frames(1);
        input.InjectPointer(engine::PointerEvent::Kind::Up, pointer, at);
        Frames(1);
    }
    static glm::vec2 ScreenCentre(engine::SceneObject& control) {
        auto corners = control.GetComponent<engine::RectTransform>()->WorldCorners();
        return glm::vec2(corners[0] + corners[2]) / 2.0f;
    }

    // A zombie of the given speed type (a runner lies in wait below the road) at (x, 0, z) of the
    // road ahead of the rig, in the targetable list.
    game::Zombie& Place(float x, float z, int speedType = game::Define::SpeedType::Idle, int hp = 30) {
        auto row = std::make_shared<game::ZombieReference>();
        row->ID = 900 + placed++;
        row->Model = "Zombie1";
        row->Hp = hp;
        row->Attack = 1;
        row->Speed = 4;
        row->AttackRange = 2;
        row->SearchRange = 20;
        row->SpeedType = speedType;
        row->ZombieType = game::Define::ZombieType::Normal;
        game::Zombie* zombie = game::ZombieSpawning::CreateZombie(rig, {x, 0, z}, row);
        game::ZombieSystem::Add(*zombie);
        return *zombie;
    }

    std::unique_ptr<engine::SceneManager> scenes;
    game::Player* rig = nullptr;
    int placed = 0;
};

}  // namespace testing_support
