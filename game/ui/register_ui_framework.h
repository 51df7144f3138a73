// game/ui/register_ui_framework.h — registers the panel framework's components (the button
// of the screens and the small widgets) for templates.
#pragma once

namespace game {

void RegisterUiFramework();

}  // namespace game
