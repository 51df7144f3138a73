// game/ui/link_button.h — draws an underline of underscores beneath a text, as wide as the
// text, so it reads as a link. Nothing calls it in the game; a template may bind it.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace game {

class LinkButton final : public engine::Component {
public:
    engine::Ref<engine::Text> underline;
    // Makes `underline`: a copy of `text` named "Underline" filling it, holding as many "_"
    // as fit its width (rounded half to even, at least one).
    void CreateLink(engine::Text* text);
};

}  // namespace game
