#include "game/screens/guide_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/config/global_config.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/scenes/sdk_manager.h"
#include "game/screens/price_color.h"
#include "game/screens/store_panel.h"
#include "game/ui/find_control.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

void SetShown(engine::SceneObject* object, bool shown) {
    // An object already in the wanted state is left alone, so no needless activation change is
    // made.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// A null control gives a null result, so callers can pass an unchecked reference and test only the
// rectangle.
engine::RectTransform* RectOf(engine::Component* control) {
    return control ? control->Object().GetComponent<engine::RectTransform>() : nullptr;
}

// Lays `copy` exactly where `real` is; both lie in full-screen panels of the same canvas.
void LayOver(engine::RectTransform& copy, const engine::RectTransform& real) {
    copy.SetAnchorMin(real.AnchorMin());
    copy.SetAnchorMax(real.AnchorMax());
    copy.SetPivot(real.Pivot());
    copy.SetSizeDelta(real.SizeDelta());
    copy.SetAnchoredPosition(real.GetAnchoredPosition());
}

// Places `rect` at `offset` from the centre of `target`, with the target's anchors, so it
// follows the target whatever the screen's shape.
void PlaceBy(engine::RectTransform& rect, const engine::RectTransform& target, glm::vec2 offset) {
    rect.SetAnchorMin(target.AnchorMin());
    rect.SetAnchorMax(target.AnchorMax());
    const glm::vec2 centre = target.GetAnchoredPosition() + (glm::vec2(0.5f) - target.Pivot()) * target.Size();
    rect.SetAnchoredPosition(centre + offset);
}

// How far below its centre a control's lowest part reaches (its own rectangle or a label
// hanging under it), in its parent's units.
float LowestEdge(engine::RectTransform& target) {
    const float h = target.Size().y;
    float lowest = -h / 2;
    engine::SceneObject& self = target.Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        engine::SceneObject* child = self.Child(i);
        if (!child->ActiveSelf()) continue;
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const float bottom = (rect->AnchorMin().y - 0.5f) * h + rect->GetAnchoredPosition().y - rect->Pivot().y * rect->Size().y;
        lowest = std::min(lowest, bottom);
    }
    return lowest;
}

}  // namespace

void GuidePanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    hand = FindControl<engine::Transform>(self, "Hand", ClassName);
    title = FindControl<engine::Text>(self, "Title", ClassName);
    coin = FindControl<engine::Text>(self, "UpgradeButton/Price/Text", ClassName);
    engine::SceneObject* maskObject = self.Find("Mask");
    if (!maskObject) MDebug::LogError("GuidePanel: no 'Mask' in the tutorial's template");
    mask = engine::Ref<engine::SceneObject>(maskObject);
    titleBack = engine::Ref<engine::RectTransform>(self.Find<engine::RectTransform>("TitleBack"));
    storeButton = FindControl<ButtonEffect>(self, "StoreButton", ClassName);
    upgradeButton = FindControl<ButtonEffect>(self, "UpgradeButton", ClassName);
    if (ButtonEffect* button = storeButton.Get()) button->AddListener([this] { OnStoreClick(); }, true);
    if (ButtonEffect* button = upgradeButton.Get()) button->AddListener([this] { OnUpgradeClick(); }, true);
}

// Counts the seconds since the current step was laid out; both tap handlers compare it with
// TapDelay.
void GuidePanel::OnUpdate() { time += GetWorld().DeltaTime(); }

void GuidePanel::OnShow(const PanelArgs& args) {
    ++step;
    tween.Kill();
    engine::SceneObject* handObject = hand ? &hand->Object() : nullptr;
    engine::SceneObject* store = storeButton ? &storeButton->Object() : nullptr;
    engine::SceneObject* upgrade = upgradeButton ? &upgradeButton->Object() : nullptr;

    if (step == 3) {
        if (engine::Text* label = title.Get()) {
            label->SetText("Weapon Power Increased, Make It Better!");
            if (auto* rect = RectOf(label)) {
                rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rect->SetAnchoredPosition({0, 160});
            }
        }
        FitTitleBack();
        SetShown(handObject, false);
        SetShown(store, false);
        SetShown(upgrade, false);
        SetShown(mask.Get(), true);
        Invoke(&GuidePanel::ClosePanel, CloseDelay);
        return;
    }
    if (step != 1 && step != 2) return;

    ButtonEffect* target = step == 1 ? storeButton.Get() : upgradeButton.Get();
    if (step == 2) {
        // The price of the upgrade the tap will buy: the weapon's present level's.
        if (args.Is<WeaponReferencePtr>(0)) {
            WeaponReferencePtr weapon = args.Get<WeaponReferencePtr>(0, nullptr, ClassName);
            const int level = weapon ? PlayerSystem::GetWeaponLevel(weapon->ID) : 0;
            WeaponLevelReferencePtr reference = weapon ? GlobalConfig::GetWeaponLevelReference(weapon->ID, level) : nullptr;
            const int cost = reference ? reference->Price : (weapon ? weapon->Price : 0);
            if (engine::Text* label = coin.Get()) {
                label->SetText(std::to_string(cost));
                label->SetColor(PriceColorFor(cost));
            }
        } else if (!args.Empty()) {
            MDebug::LogError("GuidePanel: step 2 takes a weapon; the price stays as the template has it");
        }
    }
    SetShown(store, step == 1);
    SetShown(upgrade, step == 2);

    // The copy lies over the real button, wherever the menu or the armory has put it.
    const std::string_view realPath = step == 1 ? "MainPanel/StoreButton" : "StorePanel/UpgradeButton";
    // The upgrade's title goes above the weapon's properties, so the player sees what the tap
    // improves; the armory button's title has nothing of the menu to keep clear.
    engine::RectTransform* above = nullptr;
    if (UIManager* manager = UIManager::Current().Get()) {
        if (engine::SceneObject* real = manager->Object().Find(realPath))
            if (auto* realRect = real->GetComponent<engine::RectTransform>())
                if (auto* copyRect = RectOf(target)) LayOver(*copyRect, *realRect);
        if (step == 2)
            if (engine::SceneObject* properties = manager->Object().Find("StorePanel/Message"))
                above = properties->GetComponent<engine::RectTransform>();
    }

    time = 0;
    engine::RectTransform* targetRect = RectOf(target);
    if (engine::Text* label = title.Get()) {
        label->SetText(step == 1 ? "Your Armory Is Here!" : "Upgrade Your Weapon");
        if (auto* rect = RectOf(label); rect && targetRect) {
            engine::RectTransform& under = above ? *above : *targetRect;
            PlaceBy(*rect, under, {0, TitleGap + (under.Size().y + rect->Size().y) / 2});
            // A title over a button near the screen's edge stays whole on the screen.
            if (auto* panel = t->Object().GetComponent<engine::RectTransform>()) {
                const float half = std::max(0.0f, (panel->Size().x - rect->Size().x) / 2);
                const float fromCentre = panel->Size().x * (rect->AnchorMin().x - 0.5f) + rect->GetAnchoredPosition().x;
                const float clamped = std::clamp(fromCentre, -half, half);
                rect->SetAnchoredPosition(rect->GetAnchoredPosition() + glm::vec2(clamped - fromCentre, 0));
            }
        }
    }
    FitTitleBack();
    SetShown(mask.Get(), false);
    if (engine::Transform* h = hand.Get()) {
        SetShown(&h->Object(), true);
        if (auto* rect = h->Object().GetComponent<engine::RectTransform>(); rect && targetRect) {
            if (step == 1) {
                // The armory button has the daily missions right below it: the hand lies on its
                // side to the button's right, the fingertip touching the button's right edge and
                // pushing 20 units into it, over and over.
                h->SetLocalEulerAngles({0, 0, 90});
                PlaceBy(*rect, *targetRect, {targetRect->Size().x / 2 + rect->Size().y / 2 - HandReach, 0});
                const glm::vec2 start = rect->GetAnchoredPosition();
                tween = engine::tween::FloatFrom(
                            GetWorld(), start.x, start.x - 20, 1,
                            [rect, start](float x) { rect->SetAnchoredPosition({x, start.y}); }, this)
                            .SetTarget(h)
                            .SetLoops(-1);
            } else {
                // The fingertip (the hand's top) touches the button's lowest part and rises 20
                // units into it, over and over.
                h->SetLocalEulerAngles({0, 0, 0});
                const float low = LowestEdge(*targetRect) - rect->Size().y / 2 + HandReach;
                PlaceBy(*rect, *targetRect, {0, low});
                const glm::vec2 start = rect->GetAnchoredPosition();
                tween = engine::tween::FloatFrom(
                            GetWorld(), start.y, start.y + 20, 1,
                            [rect, start](float y) { rect->SetAnchoredPosition({start.x, y}); }, this)
                            .SetTarget(h)
                            .SetLoops(-1);
            }
        }
    }
}

void GuidePanel::FitTitleBack() {
    engine::RectTransform* back = titleBack.Get();
    engine::Text* label = title.Get();
    auto* rect = RectOf(label);
    if (!back || !rect) return;
    back->SetAnchorMin(rect->AnchorMin());
    back->SetAnchorMax(rect->AnchorMax());
    back->SetSizeDelta({std::min(label->PreferredWidth(), rect->Size().x) + 90, rect->Size().y + 10});
    back->SetAnchoredPosition(rect->GetAnchoredPosition());
}

void GuidePanel::OnStoreClick() {
    // The step is not advanced here, so the store tap stays valid until this panel is shown again.
    if (time < TapDelay || step != 1) return;
    SDKManager::GetInstance()->SetAnalytics("armory_click");
    UIManager::ShowPanel<StorePanel>();
}

void GuidePanel::OnUpgradeClick() {
    // Only once: a second tap of the same press (its action may run twice) buys nothing more.
    if (time < TapDelay || step != 2) return;
    PlayerSystem::OnGuideUpgradeGun();
    // This raises the step to 3, which makes the check above refuse a second tap. The arguments
    // can be empty because step 3 returns before reading them.
    OnShow(PanelArgs());
}

void GuidePanel::ClosePanel() {
    // The completion is recorded before it is announced, so code that reacts to the announcement
    // already finds the flag set.
    PlayerSystem::SetIsCompleteUpgradeGunGuide(true);
    PlayerSystem::OnCompleteGuideUpgradeGun();
    UIManager::ClosePanel<GuidePanel>();
}

}  // namespace game
