// game/ui/ui_manager.h — opens and hides the screens of a scene by type. It lives on the
// scene's UI root "Canvas" (each scene director attaches a fresh one), and the root's direct
// children are its cache: a panel is made the first time it is asked for, from the template
// "Prefabs/UI/" + its class name, and found again by that name afterwards.
//
//   UIManager::ShowPanel<SettlementPanel>(true);   // on top of the others, shown with `true`
//   UIManager::ClosePanel<GamePanel>();            // hidden, state kept
//
// A panel class derives from UIPanelBehaviour and names itself:
//   static constexpr const char* ClassName = "SettlementPanel";
#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/ui/panel_args.h"
#include "game/ui/ui_panel_behaviour.h"

namespace game {

template <class T>
concept PanelClass = std::derived_from<T, UIPanelBehaviour> && requires {
    { T::ClassName } -> std::convertible_to<const char*>;
};

class UIManager final : public engine::Component {
public:
    // The manager of the present scene; empty before one is made and once it is gone.
    static const engine::Ref<UIManager>& Current() { return current; }

    // Opens panel T on top of the others and shows it with `args`; the panel, or nullptr when
    // there is no manager or no template for it ("CreateUI failed: " + class name, logged).
    template <PanelClass T, class... Values>
    static T* ShowPanel(Values&&... args) {
        UIManager* manager = current.Get();
        if (!manager) return nullptr;
        T* panel = GetPanel<T>();
        if (!panel) return nullptr;
        panel->Object().SetAsLastSibling();
        manager->OnShowPanel(*panel, PanelArgs(std::forward<Values>(args)...));
        return panel;
    }
    // Hides panel T (making it first if it was never opened, so it subscribes to its events).
    template <PanelClass T>
    static void ClosePanel() {
        if (!current) return;
        if (T* panel = GetPanel<T>()) panel->Object().SetActive(false);
    }

    // Finds panel T under the UI root, or makes it, and makes it active.
    template <PanelClass T>
    static T* GetPanel() {
        UIManager* manager = current.Get();
        if (!manager) return nullptr;
        engine::SceneObject* object = manager->FindOrCreate(T::ClassName);
        if (!object) return nullptr;
        if (T* existing = object->GetComponent<T>()) return existing;
        // Templates carry no panel component: the manager adds it, which creates the panel now.
        return object->AddComponent<T>();
    }

    void OnShowPanel(UIPanelBehaviour& script, PanelArgs args);

protected:
    void OnCreated() override;

private:
    // The active child named `className`, or a new one from its template; nullptr (logged)
    // when there is no template.
    engine::SceneObject* FindOrCreate(const std::string& className);
    static inline engine::Ref<UIManager> current;
};

}  // namespace game
