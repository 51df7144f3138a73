// engine/render/blob_shadow.h — a soft dark blob on the ground under a figure, a vehicle or a
// pickup, so that it stands on the road instead of floating above it. The renderer draws every
// shadow of a frame in one instanced draw, after the opaque meshes and the decals.
//
// The blob lies flat at the height `ground`, under the object's position, turned with the
// object's heading; it thins out as the object rises above the ground (a zombie thrown by a
// blast) and is gone `fadeHeight` metres up, and as it sinks below the ground, gone
// `sinkDepth` metres down. It changes nothing the game reads, so headless
// runs keep it in the render world's list and never look at it.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class BlobShadow final : public Component {
public:
    float radius = 0.5f;    // metres across the object, from its centre
    float length = 0;       // metres along the object's heading, from its centre; 0: as radius
    float darkness = 0.5f;  // share of light taken away at the blob's middle
    float ground = 0;       // the height of the ground it lies on
    float fadeHeight = 3;   // gone this far above the ground
    static constexpr float sinkDepth = 0.3f;
    glm::vec2 offset{0};    // the blob's middle from the object's position, along its right and heading

    // The blob as the renderer draws it: its middle on the ground, half-axes across and along,
    // and its darkness after the fade. False when there is nothing to draw.
    bool Footprint(glm::vec3& centre, glm::vec2& across, glm::vec2& along, float& strength) const;

protected:
    void OnEnabled() override;  // joins the render world's list of shadows
    void OnDisabled() override;
};

}  // namespace engine
