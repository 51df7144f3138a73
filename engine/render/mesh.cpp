#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace engine {
namespace {

constexpr float pi = 3.14159265358979f;
constexpr int segments = 20;     // around every body of revolution
constexpr int fewSegments = 12;  // around the low capsule, made for small parts

// Corners must run counter-clockwise about n. Nothing here derives or checks n against them, so a
// wrong order would leave a face that is lit from one side and culled from the other.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec2 uvA = {0, 0},
             glm::vec2 uvB = {1, 0}, glm::vec2 uvC = {1, 1}, glm::vec2 uvD = {0, 1}) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, uvA});
    m.vertices.push_back({b, n, uvB});
    m.vertices.push_back({c, n, uvC});
    m.vertices.push_back({d, n, uvD});
    // Splits the quad along its a-c diagonal, keeping the winding in both halves. With 4 vertices
    // already in the mesh, base is 4 and the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void AddTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n, glm::vec2 uvA, glm::vec2 uvB,
                 glm::vec2 uvC) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, uvA});
    m.vertices.push_back({b, n, uvB});
    m.vertices.push_back({c, n, uvC});
    for (uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

// Uses 24 vertices rather than 8, since each corner needs three different normals to keep the
// edges sharp.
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

// A cube whose faces are grids bent round a smaller cube: a point of a face moves onto the
// sphere of radius `radius` about its nearest point of the inner cube. The grid lines sit at
// even angles of the bend, so the rounding is as smooth as its few rows allow.
Mesh RoundedBox() {
    // The inner cube reaches 0.3 from the centre, so 0.3 + 0.2 brings the flat faces out to the
    // unit cube's 0.5.
    const float radius = 0.2f, inner = 0.5f - radius;
    const int bend = 2;  // rows across each face's share (45 degrees) of a rounded edge
    std::vector<float> steps;
    // The tangent turns even angles into grid positions: 45 degrees gives -0.3 - 0.2 = -0.5 and
    // 22.5 degrees gives about -0.383. The -0.3 added after the loop is where the flat part
    // starts.
    for (int i = bend; i >= 1; --i)
        steps.push_back(-inner - radius * std::tan(pi / 4 * static_cast<float>(i) / bend));
    steps.push_back(-inner);
    const size_t half = steps.size();
    // Mirrors the first half in reverse, so the list keeps rising: -0.5, -0.383, -0.3, 0.3, 0.383,
    // 0.5. The size is taken beforehand because the list grows during the loop. Each face becomes
    // a grid of 6 x 6 vertices.
    for (size_t i = half; i-- > 0;) steps.push_back(-steps[i]);
    const uint32_t count = static_cast<uint32_t>(steps.size());

    // Each face: its normal and two axes along it with u x v = normal.
    const glm::vec3 faces[6][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    Mesh m;
    for (const auto& face : faces) {
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (uint32_t j = 0; j < count; ++j)
            for (uint32_t i = 0; i < count; ++i) {
                const glm::vec3 onCube = face[0] * 0.5f + face[1] * steps[i] + face[2] * steps[j];
                // On the flat middle only the face's own axis is clamped, so the normal is the
                // face normal. At a corner all three are: (0.5, 0.5, 0.5) has the core (0.3, 0.3,
                // 0.3) and a normal along the diagonal. The difference is never zero, because the
                // face axis alone contributes 0.2.
                const glm::vec3 core = glm::clamp(onCube, glm::vec3(-inner), glm::vec3(inner));
                const glm::vec3 normal = glm::normalize(onCube - core);
                m.vertices.push_back({core + normal * radius, normal,
                                      {steps[i] + 0.5f, steps[j] + 0.5f}});
            }
        for (uint32_t j = 0; j + 1 < count; ++j)
            for (uint32_t i = 0; i + 1 < count; ++i) {
                // The cell's corners in the order a, b, c, d go round counter-clockwise because u
                // x v is the face normal. Swapping the two axes of a face would turn its triangles
                // inside out.
                const uint32_t a = base + j * count + i, b = a + 1, c = b + count, d = a + count;
                for (uint32_t k : {a, b, c, a, c, d}) m.indices.push_back(k);
            }
    }
    return m;
}

Mesh Wedge() {
    Mesh m;
    const float h = 0.5f;
    // Low edge in front (z = -h), high edge at the back (z = h).
    const glm::vec3 lowLeft{-h, -h, -h}, lowRight{h, -h, -h}, backLeft{-h, -h, h}, backRight{h, -h, h},
        topLeft{-h, h, h}, topRight{h, h, h};
    AddQuad(m, lowLeft, lowRight, backRight, backLeft, {0, -1, 0});
    AddQuad(m, backLeft, backRight, topRight, topLeft, {0, 0, 1});
    // The slope rises 1 over a depth of 1, so its normal is (0, 1, -1) scaled to unit length: up
    // and towards the low front edge.
    AddQuad(m, lowRight, lowLeft, topLeft, topRight, glm::normalize(glm::vec3(0, 1, -1)));
    AddTriangle(m, lowLeft, backLeft, topLeft, {-1, 0, 0}, {1, 0}, {0, 0}, {0, 1});
    AddTriangle(m, lowRight, topRight, backRight, {1, 0, 0}, {0, 0}, {1, 1}, {1, 0});
    return m;
}

// A body of revolution around y: rings from bottom to top, each (y, radius, normal y). A ring
// of radius 0 is a pole, where the triangles that would have no area are left out.
Mesh Lathe(const std::vector<glm::vec3>& rings, int around = segments) {
    Mesh m;
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= around; ++s) {
            const float a = 2 * pi * static_cast<float>(s) / static_cast<float>(around);
            const glm::vec3 ring = rings[r];
            const float ny = ring.z;
            const float nr = std::sqrt(std::max(0.0f, 1 - ny * ny));
            m.vertices.push_back({{std::cos(a) * ring.y, ring.x, std::sin(a) * ring.y},
                                  {std::cos(a) * nr, ny, std::sin(a) * nr},
                                  {static_cast<float>(s) / static_cast<float>(around),
                                   static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(around + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        const bool bottomPole = rings[r].y <= 0, topPole = rings[r + 1].y <= 0;
        for (uint32_t s = 0; s < static_cast<uint32_t>(around); ++s) {
            const uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            if (!bottomPole)
                for (uint32_t i : {a, c, b}) m.indices.push_back(i);
            if (!topPole)
                for (uint32_t i : {b, c, d}) m.indices.push_back(i);
        }
    }
    return m;
}

// A flat disc closing a body of revolution at height y, facing up or down.
void AddCap(Mesh& m, float y, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * pi * static_cast<float>(s) / segments;
        m.vertices.push_back({{std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n,
                              {0.5f + std::cos(a) / 2, 0.5f + std::sin(a) / 2}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        m.indices.push_back(centre);
        // Going from a to b turns from x towards z, which winds about -y. An upward cap therefore
        // takes the two in reverse.
        m.indices.push_back(up ? b : a);
        m.indices.push_back(up ? a : b);
    }
}

// Radius exactly 0 at the poles, where cos(±pi/2) comes out a hair below.
float RingRadius(float phi) { return std::max(0.0f, 0.5f * std::cos(phi)); }

Mesh Sphere() {
    std::vector<glm::vec3> rings;
    const int stacks = 12;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = -pi / 2 + pi * static_cast<float>(i) / stacks;
        // The end rings get a literal 0, so Lathe's pole test does not depend on how the cosine
        // rounds. On a unit-radius sphere sin(phi) is the normal's y, hence the third value.
        rings.push_back({0.5f * std::sin(phi), (i == 0 || i == stacks) ? 0.0f : RingRadius(phi), std::sin(phi)});
    }
    return Lathe(rings);
}

// Height 2 at scale 1: half-spheres of `cap` rings each on a cylinder of height 1.
Mesh Capsule(int cap = 6, int around = segments) {
    std::vector<glm::vec3> rings;
    for (int i = 0; i <= cap; ++i) {  // bottom half-sphere
        const float phi = -pi / 2 + (pi / 2) * static_cast<float>(i) / cap;
        rings.push_back({-0.5f + 0.5f * std::sin(phi), i == 0 ? 0.0f : RingRadius(phi), std::sin(phi)});
    }
    for (int i = 0; i <= cap; ++i) {  // top half-sphere
        const float phi = (pi / 2) * static_cast<float>(i) / cap;
        rings.push_back({0.5f + 0.5f * std::sin(phi), i == cap ? 0.0f : RingRadius(phi), std::sin(phi)});
    }
    return Lathe(rings, around);
}

Mesh Cylinder() {
    // Both rings have a normal y of 0, so the side is shaded as if pointing straight out from the
    // axis.
    Mesh m = Lathe({{-1, 0.5f, 0}, {1, 0.5f, 0}});
    AddCap(m, -1, false);
    AddCap(m, 1, true);
    return m;
}

Mesh Cone() {
    Mesh m;
    const float radius = 0.5f, height = 2;
    // The side's normal leans up by the slope; the tip gets one vertex per segment, with the
    // normal of the segment's middle, so the shading has no seam running to the tip.
    auto sideNormal = [&](float a) { return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height)); };
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * pi * static_cast<float>(s) / segments, a1 = 2 * pi * static_cast<float>(s + 1) / segments;
        const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{std::cos(a0) * radius, -1, std::sin(a0) * radius}, sideNormal(a0), {u0, 0}});
        m.vertices.push_back({{0, 1, 0}, sideNormal((a0 + a1) / 2), {(u0 + u1) / 2, 1}});
        m.vertices.push_back({{std::cos(a1) * radius, -1, std::sin(a1) * radius}, sideNormal(a1), {u1, 0}});
        for (uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
    }
    AddCap(m, -1, false);
    return m;
}

Mesh Plane() {
    Mesh m;
    // The corners go up z before x to face upwards, so the uvs are given explicitly to keep u
    // along x and v along z.
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return m;
}

Mesh Quad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}, {0, 1},
            {1, 1}, {1, 0});
    return m;
}

Mesh Build(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box: return Box();
        case PrimitiveKind::RoundedBox: return RoundedBox();
        case PrimitiveKind::Wedge: return Wedge();
        case PrimitiveKind::Sphere: return Sphere();
        case PrimitiveKind::Cylinder: return Cylinder();
        case PrimitiveKind::Capsule: return Capsule();
        case PrimitiveKind::LowCapsule: return Capsule(3, fewSegments);
        case PrimitiveKind::Cone: return Cone();
        case PrimitiveKind::Plane: return Plane();
        case PrimitiveKind::Quad: return Quad();
    }
    return Box();
}

}  // namespace

// The counter is atomic, so meshes may be created on several threads at once. It starts at 1,
// leaving 0 free. A copied or moved Mesh keeps its source's serial, because the member's
// initializer does not run then.
uint64_t Mesh::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

bool ParsePrimitiveKind(std::string_view name, PrimitiveKind& kind) {
    static const std::map<std::string_view, PrimitiveKind> names = {
        {"Box", PrimitiveKind::Box},           {"RoundedBox", PrimitiveKind::RoundedBox},
        {"Wedge", PrimitiveKind::Wedge},       {"Sphere", PrimitiveKind::Sphere},
        {"Cylinder", PrimitiveKind::Cylinder}, {"Capsule", PrimitiveKind::Capsule},
        {"LowCapsule", PrimitiveKind::LowCapsule},
        {"Cone", PrimitiveKind::Cone},         {"Plane", PrimitiveKind::Plane},
        {"Quad", PrimitiveKind::Quad}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    kind = it->second;
    return true;
}

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveKind kind) {
    static std::mutex mutex;
    static std::map<PrimitiveKind, std::shared_ptr<const Mesh>> built;
    // Held while building too, so two threads asking for the same kind cannot both build it. If
    // building throws, the slot stays null and the next call tries again.
    std::lock_guard lock(mutex);
    auto& mesh = built[kind];
    if (!mesh) mesh = std::make_shared<Mesh>(Build(kind));
    return mesh;
}

std::shared_ptr<const Mesh> PrimitiveMesh(std::string_view name) {
    PrimitiveKind kind;
    // kind starts out uninitialised and is read only after a successful parse has set it.
    return ParsePrimitiveKind(name, kind) ? PrimitiveMesh(kind) : nullptr;
}

}  // namespace engine
