/*
 * Marks the Text beside a modifier dirty, so its next visible Draw reapplies the modifiers.
 */
#include "engine/ui/text_mesh_modifier.h"

#include "engine/scene/scene_object.h"

namespace engine {

void TextMeshModifier::Refresh() {
    if (auto* text = GetComponent<Text>()) text->SetVerticesDirty();
}

}  // namespace engine
