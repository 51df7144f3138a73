/*
 * Passes pointer clicks on as an event that carries the clicked object, behind a cooldown gate.
 * OnPointerClick closes the gate after a click and OnFrame opens it again, the two sharing
 * m_isCanClick and clickedAt.
 */
#include "game/ui/ui_click_handler.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/mdebug.h"

namespace game {

UIClickHandler* UIClickHandler::Get(engine::SceneObject& go) {
    if (auto* found = go.GetComponent<UIClickHandler>()) return found;
    return go.AddComponent<UIClickHandler>();
}

UIClickHandler& UIClickHandler::SetCDTime(float seconds) {
    // Rounded to whole milliseconds, so 0.25 gives 250; zero or a negative value turns the
    // cooldown off.
    m_iCDTime = seconds > 0 ? static_cast<uint32_t>(std::lround(seconds * 1000)) : 0;
    return *this;
}

void UIClickHandler::RemoveAllHandler(bool isDestroy) {
    onPointerClick.RemoveAllListeners();
    if (isDestroy) GetWorld().DestroyImmediate(this);
}

void UIClickHandler::OnPointerClick(engine::PointerEventData& eventData) {
    if (GetWorld().GetSystem<engine::Input>().TouchCount() > 1 || !m_isCanClick) return;
    if (onPointerClick.ListenerCount() == 0) {
        MDebug::LogError("系统暂未开放");  // "not open yet": a row nobody listens to
    } else {
        onPointerClick.Invoke(Object(), eventData);
    }
    // Read after the handlers have run, so a cooldown they set counts from this click. A click
    // without listeners starts it too.
    if (m_iCDTime != 0) {
        m_isCanClick = false;
        clickedAt = GetWorld().Time();
    }
}

void UIClickHandler::OnFrame(float) {
    // Clicks are taken again once the cooldown has passed since the last one.
    if (!m_isCanClick && GetWorld().Time() - clickedAt >= m_iCDTime / 1000.0) m_isCanClick = true;
}

}  // namespace game
