// game/ui/flash_text.h — makes a text pulse: it fades towards transparent until its alpha
// drops below `alpha`, then back towards its own colour until the alpha passes 0.9, and so on.
// Template fields: "flashSpeed", "alpha".
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

class FlashText final : public engine::Component {
public:
    float flashSpeed = 1;
    float alpha = 0.5f;  // the lower turning point

protected:
    void OnFirstFrame() override;
    void OnFrame(float deltaSeconds) override;

private:
    engine::Ref<engine::Text> text;
    glm::vec4 targetColor{0, 0, 0, 0};
    glm::vec4 color{1, 1, 1, 1};
};

}  // namespace game
