// app/demo/zombie_yard.h — zombies to watch without a battle (./play --scene ZombieYard): the
// three zombie models in every way of waiting along a stretch of road, and a walker who comes
// through them with a gun, so they notice him, rise, walk, run, bite, take hits, die, fly and
// sink. The run's summary counts the zombies in each state, the bites and the kills.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/player/player.h"

namespace app {

void RegisterZombieYard();

class ZombieYard final : public engine::Component {
public:
    // Template fields.
    float walkSpeed = 2.5f;      // the walker's pace, metres a second
    float startZ = -6.0f;        // where he starts
    float endZ = 130.0f;         // where he stops
    float fireInterval = 0.45f;  // seconds between shots
    float fireReach = 20.0f;     // how far ahead he shoots
    int damage = 7;              // of a body shot
    int headShotEvery = 4;       // every n-th shot is a head shot
    float rocketInterval = 9.0f;  // seconds between rockets (0: none)
    float throwInterval = 7.0f;   // seconds between zombies thrown as by a car (0: none)
    engine::Ref<engine::Transform> cameraTransform;  // "camera": follows the walker

protected:
    void OnCreated() override;
    void OnFrame(float deltaSeconds) override;
    void OnAfterUpdate() override;
    void OnDestroyed() override;

private:
    void PlaceZombies();
    void Shoot();
    void FireRocket();
    void ThrowNearest();
    void UpdateSummary();
    void PlayerSystem_EventRefreshAttacked(int attack);
    void PlayerSystem_EventRPGAttackZombies(glm::vec3 position);

    engine::Ref<game::Player> walker;
    float shotTime = 0;
    float rocketTime = 0;
    float throwTime = 0;
    int shots = 0;
    int kills = 0;
    int bites = 0;
    std::array<int, 17> counted{};  // zombies per state, then bites, kills, shots
    bool summaryWritten = false;
};

}  // namespace app
