// game/ui/find_control.h — finds a control of a screen's template by its path below an object.
// A control the template lacks is said in the game's log, naming the screen and the path, and
// the screen goes on without it (the empty reference reads as nothing there).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "game/core/mdebug.h"

namespace game {

template <class T>
engine::Ref<T> FindControl(engine::SceneObject& under, std::string_view path, std::string_view screen) {
    T* found = under.Find<T>(path);
    if (!found) MDebug::LogError(std::string(screen) + ": no '" + std::string(path) + "' in its template");
    return engine::Ref<T>(found);
}

}  // namespace game
