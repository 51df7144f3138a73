// engine/render/mesh_resource.h — meshes read from files: "Meshes/<name>.json", loaded by
// resource path and cached per path, drawn by a MeshRenderer whose "mesh" names the path
// ("mesh": "Meshes/Showcase/Shoe"). A file:
//   { "positions": [[x, y, z], ...],
//     "normals":   [[x, y, z], ...],        optional, one per position
//     "colors":    [[r, g, b], ...],        optional, one per position, 0..1, [r, g, b, a] too
//     "uvs":       [[u, v], ...],           optional, one per position
//     "indices":   [0, 1, 2, ...],          three per triangle
//     "comment":   "..." }                  optional, ignored
// Every number lies within ±maxMeshNumber: a model is a few metres across in its own
// coordinates (its object's scale makes it larger), so the sums and products of drawing and
// simplifying it stay far from the end of a float's range.
// Triangles wind as the primitives do (mesh.h): counter-clockwise about the outward normal.
// Without "normals" every triangle gets corners of its own carrying its face's normal, so the
// mesh is shaded flat; without "colors" it is white, and the renderer's colour shows as it is.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"

namespace engine {

class Assets;

inline constexpr double maxMeshNumber = 10000;

// The mesh a file's JSON describes. A damaged one (a field missing or of the wrong shape, a
// count that does not match the positions, an index past them, a triangle with no area when
// its normal is to be computed) throws AssetError naming `file` and what is wrong.
Mesh MeshFromJson(const nlohmann::json& json, const std::string& file);

// The mesh at a resource path, read once per assets folder and path and then shared; nullptr
// when there is no such file. A file that is not JSON or not a mesh throws AssetError.
std::shared_ptr<const Mesh> LoadMesh(const Assets& assets, std::string_view path);

// True when a MeshRenderer's "mesh" names a file rather than a primitive: a path has a '/'.
bool IsMeshResourcePath(std::string_view mesh);

}  // namespace engine
