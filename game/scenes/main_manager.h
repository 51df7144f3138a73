// game/scenes/main_manager.h — the director of the title scene "Main": it runs the game's
// start-up, then either flies the helicopter intro (the very first start of an installation)
// and drops into the current level, or goes straight to the current level's battle. Its
// helicopter's two rotors spin all the while, and it hovers once its flight is over.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace game {

class MainManager final : public engine::Component {
public:
    void StartGame();
    bool IsFloating() const { return isFloat; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame(float deltaSeconds) override;
    void OnApplicationPaused(bool paused) override;

private:
    void Fly();
    // Starts the challenge chosen on the command line (--level -1..-3); false when none was.
    bool StartChosenChallenge();

    engine::Ref<engine::Transform> copter;
    engine::Ref<engine::Transform> rotorLower;
    engine::Ref<engine::Transform> rotorUpper;
    bool isFloat = false;
    float radian = 0;
    glm::vec3 oldPosition{0};
    float angle = 0;
};

}  // namespace game
