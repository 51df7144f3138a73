// fuzz/mesh_fuzz.cpp — the mesh loader: an input is the text of a mesh file
// ("Meshes/<name>.json"). A mesh it accepts also goes through what the renderer does with a
// large one, the coarse copy for drawing it far away. A file the loader refuses throws
// engine::AssetError; anything else escaping, a crash, a sanitizer report or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/mesh_resource.h"
#include "engine/render/mesh_simplify.h"
#include "engine/res/assets.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string file = "Meshes/FuzzCase.json";
    try {
        const engine::Mesh mesh =
            engine::MeshFromJson(engine::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), file), file);
        (void)engine::SimplifiedMesh(mesh);
    } catch (const engine::AssetError&) {
    }
    return 0;
}
