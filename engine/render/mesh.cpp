#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace engine {
namespace {

constexpr float pi = 3.14159265358979f;

void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A body of revolution around y: rings from bottom to top, each (y, radius, normal y).
Mesh Lathe(const std::vector<glm::vec3>& rings, int segments) {
    Mesh m;
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 ring = rings[r];
            const float ny = ring.z;
            const float nr = std::sqrt(std::max(0.0f, 1 - ny * ny));
            m.vertices.push_back({{std::cos(a) * ring.y, ring.x, std::sin(a) * ring.y},
                                  {std::cos(a) * nr, ny, std::sin(a) * nr},
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            for (uint32_t i : {a, c, b, b, c, d}) m.indices.push_back(i);
        }
    return m;
}

Mesh Sphere() {
    std::vector<glm::vec3> rings;
    const int stacks = 12;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = -pi / 2 + pi * static_cast<float>(i) / stacks;
        rings.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi), std::sin(phi)});
    }
    return Lathe(rings, 20);
}

Mesh Capsule() {
    std::vector<glm::vec3> rings;
    const int cap = 6;
    for (int i = 0; i <= cap; ++i) {  // bottom half-sphere
        const float phi = -pi / 2 + (pi / 2) * static_cast<float>(i) / cap;
        rings.push_back({-0.5f + 0.5f * std::sin(phi), 0.5f * std::cos(phi), std::sin(phi)});
    }
    for (int i = 0; i <= cap; ++i) {  // top half-sphere
        const float phi = (pi / 2) * static_cast<float>(i) / cap;
        rings.push_back({0.5f + 0.5f * std::sin(phi), 0.5f * std::cos(phi), std::sin(phi)});
    }
    return Lathe(rings, 20);
}

Mesh Cylinder() {
    Mesh m = Lathe({{-1, 0.5f, 0}, {1, 0.5f, 0}}, 20);
    // Caps.
    for (int top = 0; top < 2; ++top) {
        const float y = top ? 1.0f : -1.0f;
        const glm::vec3 n(0, top ? 1.0f : -1.0f, 0);
        const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= 20; ++s) {
            const float a = 2 * pi * static_cast<float>(s) / 20;
            m.vertices.push_back({{std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n, {0.5f + std::cos(a) / 2, 0.5f + std::sin(a) / 2}});
        }
        for (uint32_t s = 0; s < 20; ++s) {
            const uint32_t a = centre + 1 + s, b = a + 1;
            if (top) {
                for (uint32_t i : {centre, b, a}) m.indices.push_back(i);
            } else {
                for (uint32_t i : {centre, a, b}) m.indices.push_back(i);
            }
        }
    }
    return m;
}

Mesh Plane() {
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return m;
}

Mesh Quad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

uint64_t Mesh::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool ParsePrimitiveKind(std::string_view name, PrimitiveKind& kind) {
    static const std::map<std::string_view, PrimitiveKind> names = {
        {"Box", PrimitiveKind::Box},         {"Sphere", PrimitiveKind::Sphere}, {"Cylinder", PrimitiveKind::Cylinder},
        {"Capsule", PrimitiveKind::Capsule}, {"Plane", PrimitiveKind::Plane},   {"Quad", PrimitiveKind::Quad}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    kind = it->second;
    return true;
}

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveKind kind) {
    static std::mutex mutex;
    static std::map<PrimitiveKind, std::shared_ptr<const Mesh>> built;
    std::lock_guard lock(mutex);
    auto& mesh = built[kind];
    if (!mesh) {
        switch (kind) {
            case PrimitiveKind::Box: mesh = std::make_shared<Mesh>(Box()); break;
            case PrimitiveKind::Sphere: mesh = std::make_shared<Mesh>(Sphere()); break;
            case PrimitiveKind::Cylinder: mesh = std::make_shared<Mesh>(Cylinder()); break;
            case PrimitiveKind::Capsule: mesh = std::make_shared<Mesh>(Capsule()); break;
            case PrimitiveKind::Plane: mesh = std::make_shared<Mesh>(Plane()); break;
            case PrimitiveKind::Quad: mesh = std::make_shared<Mesh>(Quad()); break;
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> PrimitiveMesh(std::string_view name) {
    PrimitiveKind kind;
    return ParsePrimitiveKind(name, kind) ? PrimitiveMesh(kind) : nullptr;
}

}  // namespace engine
