// game/ui/shake_ui_object.h — shakes an icon every two seconds to draw the eye (the rocket
// button's and the bonus gun's icons): three quick turns each way, then back, 0.7 s in all.
// Template field: "rotationDr" (the turn, Euler degrees).
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace game {

class ShakeUIObject final : public engine::Component {
public:
    static constexpr float FirstShake = 0.1f;
    static constexpr float ShakeInterval = 2.0f;
    glm::vec3 rotationDr{0, 30, 20};

    // One shake now (reached by name).
    void RotationUI();

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    // Shakes every ShakeInterval seconds from now on (reached by name, FirstShake after the start).
    void StartShaking();
};

}  // namespace game
