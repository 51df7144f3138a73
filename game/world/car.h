// game/world/car.h — the pickup truck parked on the road of some levels. Walking into it puts
// the player in: the rig hides, the camera moves behind the car, and the car becomes the
// weapon of type Car. It drives itself up the road while the stick steers it sideways, runs
// over the zombies it touches, and burns its oil (seconds of driving). When the oil is gone the
// player gets out with a gun, and the empty car rolls on for a second and explodes, killing
// everything within BombMaxDisance. Reaching the final house in it wins the level.
//
// The car's object (layer Car, which zombies know) carries this component, a character
// controller for the sideways moves, a trigger collider for the rig, and a child
// "Smoke Particles". Template field: "WeaponID" (its row of Json/WeaponReference).
#pragma once

#include <utility>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/config/client_weapon.h"
#include "game/config/weapon_reference.h"

namespace engine {
class Camera;
}

namespace game {

class BaseZombie;
class Joystick;

class Car final : public engine::Component {
public:
    // Height and distance of the camera behind the car, and the car's height on the road.
    static constexpr float CameraHeight = 3.1f;
    static constexpr float CameraBehind = 10.0f;
    static constexpr float RoadHeight = -0.03f;
    static constexpr float CameraGlideTime = 0.5f;
    // Seconds the empty car rolls on before it explodes, and the blast's height above it.
    static constexpr float BombDelay = 1.0f;
    static constexpr float BombHeight = 4.0f;

    int WeaponID = 0;

    engine::Ref<Joystick> joystick;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> finalHouse;
    engine::Ref<engine::ParticleSystem> smoke;
    WeaponReferencePtr weaponReference;
    bool isCameraFollow = false;
    float cameraTargetOffsetAngle = 0, cameraCurrentOffsetAngle = 0;
    float carTargetOffsetAngle = 0, carCurrentOffsetAngle = 0;
    bool isBomb = false;
    float bombTime = 0;
    float debarkationPosition = 0;

    // Units per second up the road: the weapon row's MoveSpeed unless the test screen overrides it.
    float Speed() const;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame(float deltaSeconds) override;
    void OnAfterUpdate() override;
    void OnDestroyed() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void GetIn();
    void OnJoystickValueChanged(glm::vec2 v);
    void PlayerSystem_EventPointUp();
    void PlayerSystem_EventBeHitZombies(BaseZombie* zombie, bool isFly);
    bool CanSteer() const;
    void Drive(float deltaSeconds);
    void Roll(float deltaSeconds);
    void Explode();
    // Burns oil; true when the player got out in this frame.
    bool BurnOil(float deltaSeconds);
    void GetOut(ClientWeapon& entry);
    // The weapon the player gets out with: a picked-up gun that still has ammunition, else the
    // equipped weapon if it has some, else the dagger. Second: whether it was picked up.
    std::pair<int, bool> WeaponAfterCar() const;
    engine::Camera* MainCamera() const;
};

}  // namespace game
