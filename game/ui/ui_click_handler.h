// game/ui/ui_click_handler.h — the small click receiver a data grid puts on each row: it
// passes a click on with the row's object, refuses clicks while more than one finger is down,
// and after a click takes no other for its cooldown (1 s unless set).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_events.h"

namespace game {

class UIClickHandler final : public engine::Component, public engine::IPointerClickHandler {
public:
    using PointerEvetCallBackFunc = std::function<void(engine::SceneObject& target, engine::PointerEventData& eventData)>;

    engine::UiEvent<engine::SceneObject&, engine::PointerEventData&> onPointerClick;
    bool m_isCanClick = true;
    uint32_t m_iCDTime = 1000;  // milliseconds

    // The receiver on `go`, attached first when it has none.
    static UIClickHandler* Get(engine::SceneObject& go);
    UIClickHandler& SetCDTime(float seconds);
    // Drops every handler; with isDestroy the receiver goes at once too.
    void RemoveAllHandler(bool isDestroy = true);

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnFrame(float deltaSeconds) override;

private:
    double clickedAt = 0;
};

}  // namespace game
