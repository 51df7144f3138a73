// engine/render/mesh.h — triangle meshes built from primitives: box, sphere, cylinder,
// capsule, plane and quad, each of unit size around the origin (a box of side 1, a sphere of
// diameter 1, a cylinder and capsule 2 high and 1 across as a standing body, a plane of 10 x 10
// on y = 0 facing up, a quad of 1 x 1 facing -z, towards a camera that looks along +z).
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
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Tells renderers one mesh from another (addresses can be reused).
    uint64_t serial = NextSerial();
    static uint64_t NextSerial();
};

enum class PrimitiveKind { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// The shared mesh of a primitive (built once per process); nullptr for an unknown name.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveKind kind);
std::shared_ptr<const Mesh> PrimitiveMesh(std::string_view name);
bool ParsePrimitiveKind(std::string_view name, PrimitiveKind& kind);

}  // namespace engine
