#include "game/scenes/main_manager.h"

#include <cmath>
#include <string>

#include "engine/host/platform_host.h"
#include "engine/res/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/core/define.h"
#include "game/core/player_system.h"
#include "game/scenes/game_music.h"
#include "game/screens/settings_panel.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

// Levels above this are replaced by one drawn from 1 to it when the intro ends.
constexpr int LastLevel = 20;
// Seconds of hovering between the end of the flight and StartGame.
constexpr float StartDelay = 1.0f;

// A missing object gives an empty handle, which the users of these handles test for.
engine::Ref<engine::Transform> TransformOf(engine::SceneObject* object) {
    return engine::Ref<engine::Transform>(object ? &object->GetTransform() : nullptr);
}

}  // namespace

void MainManager::OnCreated() {
    engine::World& world = GetWorld();
    if (engine::SceneObject* canvas = world.Find("Canvas"))
        if (!canvas->GetComponent<UIManager>()) canvas->AddComponent<UIManager>();
    engine::SceneObject* body = world.Find("Copter");
    copter = TransformOf(body);
    if (body) {
        rotorLower = TransformOf(body->Find("RotorLower"));
        rotorUpper = TransformOf(body->Find("RotorUpper"));
    }
    // Invoke finds the method by this string, so it must match the one Fly passes.
    BindCall("StartGame", &MainManager::StartGame);
}

void MainManager::OnFirstFrame() {
    PlayerSystem::InitGameData();
    // The player's sound, music and vibration switches, as they left them.
    SettingsPanel::ApplySavedSettings();
    // From here on the music follows the game: the theme now, the battle loop in a battle.
    GameMusic::Start();
    if (PlayerSystem::IsPlayedCgAnimation) {
        PlayerSystem::SceneType = Define::SceneType::Normal;
        if (StartChosenChallenge()) return;
        if (engine::SceneManager* scenes = engine::SceneManager::Current())
            scenes->LoadScene(PlayerSystem::GetReallyLevel(PlayerSystem::CurrentLevel));
        return;
    }
    Fly();
}

void MainManager::Fly() {
    // With no helicopter in the scene there is nothing to show, so the game starts without the
    // flight or the delay.
    if (!copter) {
        StartGame();
        return;
    }
    engine::Transform& t = *copter;
    // The aim point has the helicopter's own height, so it turns without pitching up or down.
    t.LookAt({-40, t.Position().y, 35});
    // The legs take 5, 0.1 and 2 seconds; with StartDelay, StartGame comes about 8.1 seconds after
    // take-off. Each callback tests copter again, since the object may be gone by then.
    engine::tween::Move(t, {-25, 30, 30}, 5.0f).SetOwner(*this).OnComplete([this] {
        if (!copter) return;
        engine::tween::Rotate(*copter, {0, 90, -30}, 0.1f).SetOwner(*this).OnComplete([this] {
            if (!copter) return;
            engine::tween::Move(*copter, {0, 28, 35}, 2.0f).SetOwner(*this).OnComplete([this] {
                if (!copter) return;
                isFloat = true;
                // The fixed centre of the hover in OnFrame.
                oldPosition = copter->Position();
                Invoke("StartGame", StartDelay);
            });
        });
    });
}

bool MainManager::StartChosenChallenge() {
    // No choice, or a choice of 0 or more, leaves the normal level to the caller. Otherwise the
    // result is true even when no SceneManager is current, so the caller does not go on to load a
    // normal level.
    if (!PlayerSystem::LevelChoice || *PlayerSystem::LevelChoice >= 0) return false;
    // As the challenge dialog starts it: the special scene, named by its number.
    PlayerSystem::SceneType = Define::SceneType::Special;
    if (engine::SceneManager* scenes = engine::SceneManager::Current())
        scenes->LoadScene(std::to_string(PlayerSystem::CurrentSpecialLevel));
    return true;
}

void MainManager::StartGame() {
    // Static, so a finished battle's value would otherwise carry over and make GameManager::State
    // report "won".
    PlayerSystem::IsGameOver = false;
    if (StartChosenChallenge()) return;
    int level = PlayerSystem::CurrentLevel;
    // The upper bound is excluded, hence the + 1: level 25 becomes one of 1 to 20, while level 20
    // stays as it is.
    if (level > LastLevel) level = GetWorld().GetRandom().Range(1, LastLevel + 1);
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(std::to_string(level));
}

void MainManager::OnFrame(float deltaSeconds) {
    angle += deltaSeconds * Define::PropellerSpeed;
    // Opposite signs make the two rotors turn against each other.
    if (rotorLower) rotorLower->SetLocalEulerAngles({0, angle, 0});
    if (rotorUpper) rotorUpper->SetLocalEulerAngles({0, -angle, 0});
    if (isFloat && copter) {
        // Per frame, not per second: the hover is as the title always had it.
        radian += Define::CopterPerRadian;
        // The offset is added to oldPosition, not to the current position, so it cannot pile up
        // from frame to frame; the height stays within CopterRadius of the flight's end.
        copter->SetPosition(oldPosition + glm::vec3(0, std::sin(radian) * Define::CopterRadius, 0));
    }
}

void MainManager::OnApplicationPaused(bool paused) {
    if (paused) return;
    if (engine::PlatformHost* host = engine::PlatformHost::Current()) host->ActivateAppEvents();
}

}  // namespace game
