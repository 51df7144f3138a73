// engine/render/gl_renderer.h — the GL renderer: GL 3.3 core on desktop, the same shaders as
// GLES 3.0 on phones. Lit meshes with one directional light, ambient and per-pixel linear fog;
// billboard particles and trail ribbons; then the 2D overlay (textured and solid quads,
// greyed sprites, horizontal and radial fills, clipping, glyph text).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace engine {

struct Mesh;
struct Texture;
struct OverlayQuad;
struct FogSettings;

class GlRenderer final : public Renderer {
public:
    // Needs a current GL context; `gles` picks the GLES 3.0 shader dialect.
    explicit GlRenderer(bool gles = false);
    ~GlRenderer() override;

    void OnRender(World& world) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    const std::string& Description() const { return description; }

private:
    struct MeshBuffers {
        unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    };
    struct TextureEntry {
        unsigned id = 0;
        uint64_t version = 0;
    };

    unsigned Compile(const char* vertex, const char* fragment, const char* name);
    const MeshBuffers& Upload(const Mesh& mesh);
    void SetFog(unsigned program, const FogSettings& fog);
    unsigned TextureId(const Texture& texture);
    void DrawMeshes(World& world, const glm::mat4& view, const glm::mat4& projection);
    void DrawEffects(World& world, const glm::mat4& view, const glm::mat4& projection);
    void DrawSprites(World& world);
    void DrawOverlay(World& world);
    void FlushOverlay(const Texture* texture, const glm::vec4* clip);
    void AddOverlayQuad(const OverlayQuad& q);

    bool gles;
    std::string description;
    unsigned meshProgram = 0, effectProgram = 0, overlayProgram = 0;
    unsigned dynamicArray = 0, dynamicBuffer = 0;
    std::vector<float> batch;  // x, y, u, v, r, g, b, a, mask, gray per vertex
    std::vector<float> effectBatch;
    int width = 0, height = 0;
    std::unordered_map<uint64_t, MeshBuffers> meshes;      // by mesh serial
    std::unordered_map<uint64_t, TextureEntry> textures;  // by texture serial
};

}  // namespace engine
