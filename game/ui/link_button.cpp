/*
 * Builds an underline by copying a text object beneath itself, measuring one underscore in the
 * copy and repeating it to the text's width.
 */
#include "game/ui/link_button.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"

namespace game {

void LinkButton::CreateLink(engine::Text* text) {
    if (!text) return;
    engine::World& world = GetWorld();
    // The copy is a child of the text, so stretched anchors with no size delta make it fill the
    // text's rectangle.
    engine::SceneObject* copy = engine::Instantiate(world, text->Object(), &text->Object());
    copy->SetName("Underline");
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition3D({0, 0, 0});
    }
    copy->GetTransform().SetLocalScale({1, 1, 1});
    engine::Text* line = copy->GetComponent<engine::Text>();
    underline = engine::Ref<engine::Text>(line);
    // A single underscore goes in first, because its width is the unit for the count below.
    line->SetText("_");
    const float u = line->PreferredWidth();
    const float w = text->PreferredWidth();
    // Widths of 102 and 12 give 8.5, so 8; an underscore without width gives 1.
    const long n = u > 0 ? std::lrint(w / u) : 1;  // the default rounding is half to even
    engine::Log::Info("CreateLink: underscore " + std::to_string(u) + ", text " + std::to_string(w) + ", count " +
                      std::to_string(n));
    std::string underscores = "_";
    while (static_cast<long>(underscores.size()) < n) underscores += '_';
    line->SetText(underscores);
    if (auto* button = copy->GetComponent<engine::Button>()) button->SetEnabled(false);
}

}  // namespace game
