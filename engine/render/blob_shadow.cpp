#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void BlobShadow::OnEnabled() { GetRenderWorld(GetWorld()).shadows.Add(this); }

void BlobShadow::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->shadows.Remove(this);
}

bool BlobShadow::Footprint(glm::vec3& centre, glm::vec2& across, glm::vec2& along, float& strength) const {
    const Transform& t = GetTransform();
    const glm::vec3 at = t.Position();
    const float rise = at.y - ground;
    strength = darkness;
    if (fadeHeight > 0) strength *= std::clamp(1.0f - rise / fadeHeight, 0.0f, 1.0f);
    // Below the ground (a zombie that waits under the road, or sinks into it) it is gone
    // within a few centimetres: nothing stands on the road to cast it.
    if (rise < 0) strength *= std::clamp(1.0f + rise / sinkDepth, 0.0f, 1.0f);
    if (strength <= 0.001f || radius <= 0) return false;
    // The heading on the ground; an object looking straight up or down keeps the world's axes.
    glm::vec3 forward = t.Forward();
    glm::vec2 heading(forward.x, forward.z);
    const float size = glm::length(heading);
    heading = size > 1e-4f ? heading / size : glm::vec2(0, 1);
    const glm::vec2 right(heading.y, -heading.x);
    const float half = length > 0 ? length : radius;
    const glm::vec2 middle = glm::vec2(at.x, at.z) + right * offset.x + heading * offset.y;
    centre = glm::vec3(middle.x, ground, middle.y);
    across = right * radius;
    along = heading * half;
    return true;
}

}  // namespace engine
