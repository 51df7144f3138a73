// engine/render/mesh_simplify.h — a coarser copy of a mesh, for drawing it far away: a zombie
// forty metres down the road is a few pixels tall, and its head needs no 273 vertices.
//
// Vertex clustering: the mesh's bounds are cut into cubes, and the vertices in one cube that
// face the same way (by the signs of their normals) become one, at their average. Triangles
// keep their winding; those left with no area go. Colours, uvs and normals are averaged too.
#pragma once

#include "engine/render/mesh.h"

namespace engine {

// `cells` cubes along the mesh's longest side. A mesh that would not lose at least a third of
// its vertices comes back as it is.
Mesh SimplifiedMesh(const Mesh& mesh, int cells = 5);

}  // namespace engine
