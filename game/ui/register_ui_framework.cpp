/*
 * Ties the names used in templates to component classes and their fields, in the global component
 * registry. Each Field pairs a template key with a member pointer, so the strings must keep the
 * templates' spelling even if a member is renamed.
 */
#include "game/ui/register_ui_framework.h"

#include "engine/scene/component_registry.h"
#include "game/ui/button_effect.h"
#include "game/ui/circle_timer.h"
#include "game/ui/flash_text.h"
#include "game/ui/link_button.h"
#include "game/ui/shake_ui_object.h"
#include "game/ui/text_spacing.h"

namespace game {

void RegisterUiFramework() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<ButtonEffect>("ButtonEffect")
        .Field("interactable", &engine::Button::interactable)
        .Field("targetGraphic", &engine::Button::targetGraphic)
        .Field("isCanPlayButtonScale", &ButtonEffect::isCanPlayButtonScale);
    r.Register<ShakeUIObject>("ShakeUIObject").Field("rotationDr", &ShakeUIObject::rotationDr);
    r.Register<FlashText>("FlashText").Field("flashSpeed", &FlashText::flashSpeed).Field("alpha", &FlashText::alpha);
    r.Register<CircleTimer>("CircleTimer").Field("totalTime", &CircleTimer::totalTime);
    // No field is bound here, as underline is filled by CreateLink at run time.
    r.Register<LinkButton>("LinkButton");
    r.Register<TextSpacing>("TextSpacing").Field("_textSpacing", &TextSpacing::_textSpacing);
}

}  // namespace game
