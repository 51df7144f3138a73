/*
 * Turns mesh files into meshes that can be drawn and keeps one shared copy of each. LoadMesh looks
 * in its cache first; on a miss it reads the file, parses the text and hands the JSON to
 * MeshFromJson. That checks the fields, then the numbers of each position, then the indices, and
 * only then builds the mesh, so a damaged file throws before anything reaches the cache. The small
 * helpers put the file and the faulty entry into the error text.
 */
#include "engine/render/mesh_resource.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/res/assets.h"

namespace engine {
namespace {

using nlohmann::json;

// Does not return, so the code after a failed check can rely on what was checked, such as a
// pointer not being null.
[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw AssetError(file + ": " + what); }

std::string Element(const char* field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// An array of `size` numbers, or of any size from `minSize` to `size` (a colour's alpha may be left out).
template <int N>
glm::vec<N, float> Numbers(const json& value, const std::string& file, const std::string& where, const char* shape,
                           int minSize = N) {
    if (!value.is_array() || value.size() < static_cast<size_t>(minSize) || value.size() > static_cast<size_t>(N))
        Fail(file, where + " is not " + shape);
    // Starts at ones, so a colour given as [r, g, b] keeps an alpha of 1.
    glm::vec<N, float> out(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) Fail(file, where + " is not " + shape);
        const double number = value[i].get<double>();
        // Compared as a double, before narrowing to float, and written negated so that NaN fails
        // too.
        if (!(std::abs(number) <= maxMeshNumber))
            Fail(file, where + " holds " + value[i].dump() + "; a mesh's numbers lie within ±" +
                           std::to_string(static_cast<int>(maxMeshNumber)));
        out[static_cast<int>(i)] = static_cast<float>(number);
    }
    return out;
}

// The array under `field`, with one element per position when `count` is given.
const json* Field(const json& j, const char* field, const std::string& file, size_t count = 0) {
    // The pointer returned points into `j` and lasts only as long as it does. A `count` of 0 means
    // the size is not checked.
    auto it = j.find(field);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) Fail(file, std::string("\"") + field + "\" must be an array");
    if (count && it->size() != count)
        Fail(file, "\"" + std::string(field) + "\" has " + std::to_string(it->size()) + " entries for " +
                       std::to_string(count) + " positions");
    return &*it;
}

}  // namespace

Mesh MeshFromJson(const json& j, const std::string& file) {
    if (!j.is_object()) Fail(file, "a mesh file holds an object with \"positions\" and \"indices\"");
    for (auto& [key, value] : j.items()) {
        (void)value;
        // A misspelt optional field would otherwise go unnoticed: "normal" for "normals" would
        // just give a flat-shaded mesh.
        if (key != "positions" && key != "normals" && key != "colors" && key != "uvs" && key != "indices" &&
            key != "comment")
            Fail(file, "unknown field \"" + key + "\" (a mesh has positions, normals, colors, uvs and indices)");
    }
    const json* positions = Field(j, "positions", file);
    // Refusing an empty array also keeps `count` above 0, without which Field would skip the size
    // checks below.
    if (!positions || positions->empty()) Fail(file, "\"positions\" is missing or empty");
    const size_t count = positions->size();
    const json* normals = Field(j, "normals", file, count);
    const json* colors = Field(j, "colors", file, count);
    const json* uvs = Field(j, "uvs", file, count);
    const json* indices = Field(j, "indices", file);
    if (!indices || indices->empty()) Fail(file, "\"indices\" is missing or empty");
    // The flat-shading loop reads indices in threes and relies on this to stay inside the array.
    if (indices->size() % 3 != 0)
        Fail(file, "\"indices\" has " + std::to_string(indices->size()) + " entries, not a multiple of 3 (three per triangle)");

    std::vector<Mesh::Vertex> corners(count);
    for (size_t i = 0; i < count; ++i) {
        Mesh::Vertex& v = corners[i];
        v.position = Numbers<3>((*positions)[i], file, Element("positions", i), "[x, y, z]");
        if (normals) {
            const glm::vec3 n = Numbers<3>((*normals)[i], file, Element("normals", i), "[x, y, z]");
            // The squared length is compared, so normals shorter than about 1e-6 are refused;
            // normalizing a zero one would divide by zero.
            if (glm::dot(n, n) < 1e-12f) Fail(file, Element("normals", i) + " has no length");
            v.normal = glm::normalize(n);
        }
        if (colors) v.color = Numbers<4>((*colors)[i], file, Element("colors", i), "[r, g, b] or [r, g, b, a]", 3);
        if (uvs) v.uv = Numbers<2>((*uvs)[i], file, Element("uvs", i), "[u, v]");
    }

    std::vector<uint32_t> order;
    order.reserve(indices->size());
    for (size_t i = 0; i < indices->size(); ++i) {
        const json& index = (*indices)[i];
        // Text parses whole numbers of 0 or more as unsigned; JSON made in code may hold them signed.
        if (!index.is_number_integer() || (!index.is_number_unsigned() && index.get<long long>() < 0))
            Fail(file, Element("indices", i) + " is not a whole number of 0 or more");
        const auto value = index.get<unsigned long long>();
        // Checked at 64 bits, before the cast: 4294967296 would otherwise wrap to 0 and pass as a
        // valid index.
        if (value >= count)
            Fail(file, Element("indices", i) + " is " + std::to_string(value) + ", past the last of " +
                           std::to_string(count) + " positions");
        order.push_back(static_cast<uint32_t>(value));
    }

    Mesh mesh;
    // Given normals belong to positions, so triangles can go on sharing corners.
    if (normals) {
        mesh.vertices = std::move(corners);
        mesh.indices = std::move(order);
        return mesh;
    }
    // Flat: each triangle its own three corners, all facing the way its winding says.
    mesh.vertices.reserve(order.size());
    mesh.indices.reserve(order.size());
    for (size_t t = 0; t < order.size(); t += 3) {
        // Copies, because a position shared by several triangles needs a different normal in each.
        // A square of 4 positions and 6 indices ends up with 6 vertices.
        Mesh::Vertex a = corners[order[t]], b = corners[order[t + 1]], c = corners[order[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is twice the triangle's area long, so two perpendicular sides of 1e-6
        // give 1e-24 here and are refused.
        if (glm::dot(face, face) < 1e-20f)
            Fail(file, "triangle " + std::to_string(t / 3) + " (" + Element("indices", t) + " on) has no area, so it "
                       "has no normal: give \"normals\" or drop the triangle");
        a.normal = b.normal = c.normal = glm::normalize(face);
        for (const Mesh::Vertex& v : {a, b, c}) {
            mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(v);
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> LoadMesh(const Assets& assets, std::string_view path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    // Held while the file is read and parsed, so threads asking for the same path at once build it
    // a single time.
    std::lock_guard lock(mutex);
    const std::string key = assets.Root().string() + "|" + std::string(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = assets.Locate(path, {".json"});
    // Not remembered in the cache, so a file added later is found by the next call.
    if (!file) return nullptr;
    // Read here rather than through Assets::LoadJson, which would keep the parsed text as well.
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw AssetError(file->string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw AssetError(file->string() + ": read failed");
    auto mesh = std::make_shared<const Mesh>(MeshFromJson(ParseJsonText(text.str(), file->string()), file->string()));
    cache.emplace(key, mesh);
    return mesh;
}

bool IsMeshResourcePath(std::string_view mesh) { return mesh.find('/') != std::string_view::npos; }

}  // namespace engine
