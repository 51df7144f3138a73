/*
 * Eases the text's colour each frame towards clear or its starting colour; between the two alpha
 * limits the last target stands.
 */
#include "game/ui/flash_text.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace game {

void FlashText::OnFirstFrame() {
    text = engine::Ref<engine::Text>(Object().GetComponent<engine::Text>());
    if (engine::Text* t = text.Get()) color = t->GetColor();
}

void FlashText::OnFrame(float deltaSeconds) {
    engine::Text* t = text.Get();
    if (!t) return;
    const glm::vec4 now = t->GetColor();
    if (now.a > 0.9f) {
        targetColor = glm::vec4(0);
    } else if (now.a < alpha) {
        targetColor = color;
    }
    // The cap at 1 keeps a long frame from overshooting the target.
    t->SetColor(glm::mix(now, targetColor, std::min(1.0f, flashSpeed * deltaSeconds)));
}

}  // namespace game
