/*
 * Treats the UI root's children as a cache of panels keyed by name. FindOrCreate wakes a matching
 * child or instantiates its template, while OnCreated publishes this manager for the header's
 * static calls and tells UI navigation which panels to accept.
 */
#include "game/ui/ui_manager.h"

#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/mdebug.h"

namespace game {

void UIManager::OnCreated() {
    current = engine::Ref<UIManager>(this);
    // Over a panel that is not a menu the keys and the controller belong to the game.
    if (auto* ui = GetWorld().FindSystem<engine::UiSystem>())
        ui->Navigation().panelFilter = [](const engine::SceneObject& panel) {
            const auto* screen = panel.GetComponent<UIPanelBehaviour>();
            // An object without a UIPanelBehaviour passes the filter, just as a menu does.
            return !screen || screen->IsMenu();
        };
}

void UIManager::OnShowPanel(UIPanelBehaviour& script, PanelArgs args) {
    StartRoutine(script.Show(std::move(args)));
}

engine::SceneObject* UIManager::FindOrCreate(const std::string& className) {
    engine::SceneObject& root = Object();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        engine::SceneObject* child = root.Child(i);
        // A child on its way out can still be listed under its name; skipping it makes a fresh
        // panel instead of returning a dying one.
        if (child->Name() == className && !child->IsDestroying()) {
            child->SetActive(true);
            return child;
        }
    }
    engine::SceneObject* made = engine::InstantiateResource(GetWorld(), "Prefabs/UI/" + className);
    if (!made) {
        MDebug::LogError("CreateUI failed: " + className);
        return nullptr;
    }
    made->SetName(className);
    made->SetActive(true);
    made->SetParent(&root, false);
    engine::Transform& t = made->GetTransform();
    // Local values are relative to the parent, so they are reset after SetParent.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalPosition({0, 0, 0});
    if (auto* rect = made->GetComponent<engine::RectTransform>()) {
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    return made;
}

}  // namespace game
