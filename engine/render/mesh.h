// engine/render/mesh.h — triangle meshes, and the primitives models are built from. Each
// primitive has unit size around the origin:
//   Box         a cube of side 1
//   RoundedBox  the same cube with its edges and corners rounded (radius 0.2)
//   Wedge       a ramp filling the unit box: the top slopes from y = -0.5 at z = -0.5 up to
//               y = 0.5 at z = 0.5, so it climbs along +z, the way the road runs
//   Sphere      diameter 1
//   Cylinder, Capsule, LowCapsule, Cone
//               standing bodies 2 high (y from -1 to 1) and 1 across; the cone's tip is on top;
//               the low capsule has under a third of the capsule's triangles (12 sides, 3 rings a
//               cap), for small parts such as fingers
//   Plane       10 x 10 on y = 0, facing up
//   Quad        1 x 1 facing -z, towards a camera that looks along +z
//
// Winding: every triangle turns counter-clockwise about its outward normal (cross(b - a, c - a)
// points out of the body, the way the vertex normals point). Our world is left-handed (the
// camera looks along +z with x to its right), so the view mirrors it: on screen a face turned
// towards the camera winds clockwise, and a renderer that culls back faces takes clockwise as
// its front (glFrontFace(GL_CW)). Mesh files (mesh_resource.h) follow the same rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Mesh {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
        // Multiplies the renderer's colour. Kept last, so the offsets of the attributes
        // before it stay what renderers already use.
        glm::vec4 color{1, 1, 1, 1};
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Tells renderers one mesh from another (addresses can be reused).
    uint64_t serial = NextSerial();
    static uint64_t NextSerial();
};

enum class PrimitiveKind { Box, RoundedBox, Wedge, Sphere, Cylinder, Capsule, LowCapsule, Cone, Plane, Quad };

// The shared mesh of a primitive (built once per process); nullptr for an unknown name.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveKind kind);
std::shared_ptr<const Mesh> PrimitiveMesh(std::string_view name);
bool ParsePrimitiveKind(std::string_view name, PrimitiveKind& kind);

}  // namespace engine
