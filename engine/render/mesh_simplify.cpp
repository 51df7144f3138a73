/*
 * Merges nearby vertices that face alike and rebuilds the triangles on the merged ones. One pass
 * finds the bounds, a second sums each vertex into its cluster and notes the cluster in remap, and
 * a third turns the sums into averages. Cluster i becomes output vertex i, so remap translates the
 * old indices directly.
 */
#include "engine/render/mesh_simplify.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

Mesh SimplifiedMesh(const Mesh& mesh, int cells) {
    if (mesh.vertices.empty() || cells < 1) return mesh;
    glm::vec3 lo(mesh.vertices[0].position), hi(lo);
    for (const Mesh::Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The 1e-6 floor keeps the division by side finite when all vertices coincide. Bounds of 2 x 1
    // x 1 with 5 cells give cubes of 0.4.
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f}) / static_cast<float>(cells);

    struct Cluster {
        glm::vec3 position{0}, normal{0};
        glm::vec2 uv{0};
        glm::vec4 color{0};
        int count = 0;
    };
    std::unordered_map<uint64_t, uint32_t> clusterOf;  // cell and facing → cluster
    std::vector<Cluster> clusters;
    std::vector<uint32_t> remap(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Mesh::Vertex& v = mesh.vertices[i];
        const glm::ivec3 cell = glm::ivec3(glm::floor((v.position - lo) / side));
        const unsigned facing = (v.normal.x < 0 ? 1u : 0u) | (v.normal.y < 0 ? 2u : 0u) | (v.normal.z < 0 ? 4u : 0u);
        // Sixteen bits an axis, with the facing in the low byte: cell (1, 2, 3) facing 4 gives 1
        // << 40 | 2 << 24 | 3 << 8 | 4. Indices past 65535 would wrap and merge distant cells.
        const uint64_t key = (static_cast<uint64_t>(cell.x & 0xFFFF) << 40) |
                             (static_cast<uint64_t>(cell.y & 0xFFFF) << 24) |
                             (static_cast<uint64_t>(cell.z & 0xFFFF) << 8) | facing;
        // The size before emplace_back is the index the new cluster will get.
        auto [it, added] = clusterOf.try_emplace(key, static_cast<uint32_t>(clusters.size()));
        if (added) clusters.emplace_back();
        Cluster& c = clusters[it->second];
        c.position += v.position;
        c.normal += v.normal;
        c.uv += v.uv;
        c.color += v.color;
        ++c.count;
        remap[i] = it->second;
    }
    // Of 300 vertices, 200 clusters go on and 201 return the mesh unchanged.
    if (clusters.size() * 3 > mesh.vertices.size() * 2) return mesh;

    Mesh out;
    out.vertices.reserve(clusters.size());
    for (const Cluster& c : clusters) {
        const float n = static_cast<float>(c.count);
        const float length = glm::length(c.normal);
        // A sum of almost no length has no direction to normalise, so up stands in.
        const glm::vec3 normal = length > 1e-6f ? c.normal / length : glm::vec3(0, 1, 0);
        out.vertices.push_back({c.position / n, normal, c.uv / n, c.color / n});
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]], c = remap[mesh.indices[t + 2]];
        if (a == b || b == c || a == c) continue;
        const glm::vec3 pa = out.vertices[a].position, pb = out.vertices[b].position, pc = out.vertices[c].position;
        const glm::vec3 face = glm::cross(pb - pa, pc - pa);
        if (glm::dot(face, face) < 1e-14f) continue;
        // One folded over by the merging would show its back: better a tiny hole.
        if (glm::dot(face, out.vertices[a].normal + out.vertices[b].normal + out.vertices[c].normal) <= 0) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}

}  // namespace engine
