// engine/render/gl_renderer.h — the GL renderer: GL 3.3 core on desktop, the same shaders as
// GLES 3.0 on phones. Lit meshes with one directional light, ambient and per-pixel linear fog;
// decals and soft blob shadows on the ground; a sky above the fog; world sprites; billboard
// particles (glowing ones added, dark ones blended) and trail ribbons; then the 2D overlay
// (textured and solid quads, greyed sprites, horizontal and radial fills, clipping, glyph text).
//
// A frame: the cameras that draw into textures first, then the main camera to the screen,
// then the overlay. Meshes of one mesh, texture and lighting are drawn together as instances
// (a horde of many-part figures costs a draw per kind of part, not per part); opaque ones
// with back faces culled and no blending, then what lies on the ground (decals, a draw per
// atlas, and every blob shadow in one instanced draw), then the sky where nothing was drawn,
// then see-through ones (alpha below 1 in the colour, the mesh's vertex colours or the
// texture) and sprites, far to near, and the particles last. What is out of view, or wholly
// past the fog's end, is left out; a detailed part drawn only a few pixels across (a head
// forty metres down the road) is drawn from a coarse copy of its mesh, and one of a few pixels
// from a coarser copy still.
// Everything that changes per frame streams through one buffer: a pass gathers first, then
// writes all it streams in one mapping (each instance straight to its place), then draws. A
// crowd past `fullDetailTriangles` draws its farther detailed parts from their coarse copies.
// The renderer keeps at most one frame queued on the GPU.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"
#include "engine/render/stream_buffer.h"
#include "engine/render/texture.h"

namespace engine {

struct Mesh;
struct OverlayQuad;
struct FogSettings;
class Camera;
class MeshRenderer;
class RenderWorld;

class GlRenderer final : public Renderer {
public:
    // Needs a current GL context; `gles` picks the GLES 3.0 shader dialect. A WebGL2 context (a
    // GLES 3.0 that says so in its version) is told apart by the renderer itself: there buffers
    // are written without mapping, and no fence or glFinish waits on the GPU, which the browser
    // paces and which WebGL does not let a page wait for.
    explicit GlRenderer(bool gles = false);
    ~GlRenderer() override;

    void OnInput(World& world) override;
    void OnRender(World& world) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    const std::string& Description() const { return description; }
    // A detailed part whose bounding sphere spans fewer pixels than this is drawn from its
    // mesh's coarse copy; 0 draws every part in full.
    float coarseBelowPixels = 24;
    // One spanning fewer pixels than this is drawn from a coarser copy still (a head at the far
    // end of the road is a few pixels of one colour, whatever its triangles), unless it is
    // unlit; 0: never.
    float coarsestBelowPixels = 8;
    // The triangles that detailed parts (those with a coarse copy: the horde's heads, hands, limbs and
    // bodies) may take in full in one view; past it, the farther ones are drawn coarse, nearest
    // in full first, so a crowd of any size keeps within a phone's budget. 0: no cap.
    int fullDetailTriangles = 120000;
    // A software rasteriser (Mesa's llvmpipe) sets up and bins every triangle on the thread that
    // draws, and fills pixels on its own threads only from a flush on: flushed twice while the
    // opaque meshes are drawn, it fills the first part while the rest is set up. Made true for
    // it alone: a tiling GPU, as phones have, would store and reload its tiles at each flush.
    bool flushWithinPass = false;
    // Counts the samples that pass the depth test in the screen's pass (an occlusion query;
    // desktop GL only, GLES 3.0 has no counting query): FragmentsDrawn then says how many.
    bool countFragments = false;
    // The last counted frame's depth-passed samples (waits for that frame's query); 0 without.
    uint64_t FragmentsDrawn();
    // Waits until the GPU has drawn everything asked of it (a benchmark's frame is then the
    // whole of a frame, not only its submission). Nothing on WebGL, where the browser waits.
    void Finish();
    bool OnWebGl() const { return webGl; }

    // What the last frame asked of GL, over all its cameras.
    struct FrameStats {
        int cameras = 0;        // passes drawn, texture cameras included
        int drawCalls = 0;      // meshes, sprites, effects and overlay
        int meshDraws = 0;      // instanced mesh draws
        int meshInstances = 0;  // meshes drawn
        int culled = 0;         // meshes outside the view, or past the fog's end
        int coarse = 0;         // meshes drawn small enough for their coarse copy
        int stateChanges = 0;   // programs, textures and mesh buffers bound
        int decals = 0;         // decals drawn
        int shadows = 0;        // blob shadows drawn
        int capped = 0;         // detailed parts drawn coarse to keep within fullDetailTriangles
        int64_t vertices = 0;   // vertices the draws ran through the vertex shader
        int64_t triangles = 0;  // triangles the draws asked for
        int64_t streamed = 0;   // bytes written to the stream buffer
        int streamMaps = 0;     // times the stream buffer was mapped (or, on WebGL, written)
    };
    const FrameStats& LastFrame() const { return stats; }

    // One draw as GL is asked for it. A benchmark may look at each just before it is made
    // (what is bound, what the uniforms hold) to replay the frame without the renderer.
    struct DrawCall {
        unsigned mode = 0;  // GL_TRIANGLES, GL_TRIANGLE_STRIP
        int first = 0, count = 0, instances = 1;
        bool indexed = false;  // 32-bit indices from the bound mesh's index buffer
        bool flushAfter = false;  // followed by a glFlush (see flushWithinPass)
    };
    std::function<void(const DrawCall&)> beforeDraw;
    unsigned StreamBufferId() const { return stream->Id(); }
    // Where the last frame's streamed bytes (LastFrame().streamed of them) begin in that buffer.
    size_t StreamFrameStart() const { return stream->FrameStart(); }

private:
    struct FogUniforms {
        int enabled = -1, start = -1, end = -1, color = -1;
    };
    struct MeshProgram {
        unsigned id = 0;
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, texture = -1;
        FogUniforms fog;
    };
    struct WorldProgram {  // effects and sprites: world-space vertices streamed each frame
        unsigned id = 0;
        int viewProjection = -1, depthAxis = -1, texture = -1;
        FogUniforms fog;
    };
    struct OverlayProgram {
        unsigned id = 0;
        int screen = -1, texture = -1;
    };
    struct MeshBuffers {
        unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0, vertexCount = 0;
        glm::vec3 centre{0};  // bounding sphere, for culling
        float radius = 0;
        bool seeThrough = false;  // some vertex colour is not fully opaque
    };
    struct TextureEntry {
        unsigned id = 0;
        uint64_t version = 0;
        bool seeThrough = false;  // some pixel is not fully opaque
    };
    struct RenderTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // Per-instance data of a mesh draw, as the vertex shader reads it.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;  // turns the mesh's normals into the world's
        glm::vec4 color;
    };
    struct BatchKey {
        uint64_t mesh = 0, texture = 0;
        bool unlit = false;
        uint8_t level = 0;  // 0: the mesh itself; 1, 2: its coarse and coarser copies, for parts drawn small
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const {
            return std::hash<uint64_t>()(k.mesh * 0x9E3779B97F4A7C15ull ^ (k.texture << 3) ^ (k.unlit ? 1 : 0) ^
                                         (static_cast<uint64_t>(k.level) << 1));
        }
    };
    struct Batch {
        BatchKey key;
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<Texture> texture;
        const MeshBuffers* buffers = nullptr;
        size_t coarse = SIZE_MAX;  // the batch of the next coarser copy, if the mesh has one
        size_t count = 0;          // this pass's opaque instances
        size_t offset = 0;         // where they are written in the stream
        int triangles = 0;         // of the mesh
    };
    // A mesh in view, between gathering and writing its instance.
    struct Visible {
        const MeshRenderer* renderer;
        uint32_t batch;
        float depth;     // of its bounding sphere's centre
        uint32_t order;  // of gathering, which settles equal depths
        uint32_t slot;   // in the render world's mesh list, and so in slotBatches
    };
    // A see-through mesh or a sprite, drawn far to near.
    struct ClearItem {
        float depth;
        bool sprite;
        uint32_t index;  // into clearMeshes, or the sprite's first vertex / 6
        uint32_t batch;  // a mesh's batch; a sprite's texture in clearTextures
    };
    struct OverlayRun {
        const Texture* texture;
        const glm::vec4* clip;  // into the overlay's quads
        int first, count;       // vertices
    };
    struct PassView {
        glm::mat4 view, projection, viewProjection;
        glm::vec4 depthAxis;  // eye depth of a world point: dot(xyz, p) + w
        glm::vec3 eye, right, up;
        glm::vec4 planes[6];  // of the view's frustum, pointing in
        float cullDepth;      // nothing past this eye depth shows
        float pixelsAtDepth1; // pixels a unit spans one unit away
        int width, height;
    };

    unsigned Compile(const std::string& vertex, const std::string& fragment, const char* name);
    void Link(MeshProgram& program);
    void Link(WorldProgram& program);
    const MeshBuffers& Upload(const Mesh& mesh);
    void SetFog(const FogUniforms& at, const FogSettings& fog);
    unsigned TextureId(const Texture& texture, bool* seeThrough = nullptr);
    RenderTarget& Target(const Texture& texture);
    size_t FindBatch(const BatchKey& key, const std::shared_ptr<const Mesh>& mesh,
                     const std::shared_ptr<Texture>& texture);

    void DrawCamera(World& world, const Camera& camera, bool toScreen);
    void Gather(RenderWorld& look, const Camera& camera, const PassView& pass);
    void GatherEffects(RenderWorld& look, const Camera& camera, const PassView& pass);
    void GatherGround(RenderWorld& look, const Camera& camera, const PassView& pass);
    void GatherOverlay(RenderWorld& look);
    void DrawOpaque(RenderWorld& look, const PassView& pass);
    void DrawGround(RenderWorld& look, const PassView& pass);
    void DrawClear(RenderWorld& look, const PassView& pass);
    void DrawEffects(RenderWorld& look, const PassView& pass);
    void DrawOverlay(RenderWorld& look);
    void UseMeshProgram(const MeshProgram& program, RenderWorld& look, const PassView& pass);
    void DrawInstances(const Batch& batch, size_t offset, size_t count, RenderWorld& look, const PassView& pass,
                       bool flushAfter = false);
    void CapDetail();
    void WritePass(bool withOverlay);
    void Submit(const DrawCall& call);
    void AddOverlayQuad(const OverlayQuad& q);
    void WaitForLastFrame();

    bool gles;
    bool webGl = false;
    std::string description;
    MeshProgram plainMesh, texturedMesh;
    WorldProgram effectProgram, spriteProgram, shadowProgram;
    OverlayProgram overlayProgram;
    std::unique_ptr<StreamBuffer> stream;
    unsigned worldArray = 0, overlayArray = 0;  // vertex layouts of the streamed vertices
    unsigned shadowArray = 0, shadowCorners = 0;  // the shadows' instance layout and their quad's corners
    unsigned skyArray = 0, skyCorners = 0;        // the sky's screen-covering triangle
    struct SkyProgram {
        unsigned id = 0;
        int inverseViewProjection = -1, eye = -1, sky = -1, fogColor = -1;
    } skyProgram;
    void DrawSky(RenderWorld& look, const PassView& pass);

    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
    std::vector<Batch> batches;
    // What each slot of the render world's mesh list was last found to draw with: a renderer
    // whose mesh, texture and lighting are the same finds its batch without a lookup. And the
    // pose of the renderer last seen in it, good while that renderer (in the same stay in the
    // list: Joined) has the same world version: a renderer that stands still is not posed again.
    struct SlotBatch {
        const MeshRenderer* renderer = nullptr;  // whose pose this is; none yet
        uint64_t joined = 0;
        uint64_t mesh = 0, texture = 0, textureVersion = 0;
        uint32_t batch = UINT32_MAX;
        uint32_t worldVersion = 0;
        glm::vec3 centre{0};  // the bounding sphere in the world
        float radius = 0;
        bool unlit = false, seeThroughTexture = false;
        glm::mat4 model{1};
        glm::mat3 normal{1};
    };
    std::vector<SlotBatch> slotBatches;
    std::vector<Visible> visible;        // opaque meshes in view, near to far
    std::vector<uint32_t> opaqueOrder;   // the opaque batches by their nearest instance
    std::vector<uint32_t> detailed;      // of them, those drawn in full that have a coarse copy
    std::vector<Visible> clearMeshes;    // see-through meshes in view
    size_t clearOffset = 0;              // where their instances are written, in their order
    size_t spriteOffset = 0;             // the sprites' vertices, in drawing order
    std::vector<uint32_t> spriteFirst;   // each sprite's first quad in that order, by its index
    size_t effectOffset = 0, blendedEffectOffset = 0, decalOffset = 0, shadowOffset = 0, overlayOffset = 0;
    std::vector<ClearItem> clearItems;
    std::vector<const Texture*> clearTextures;
    std::vector<float> spriteVertices;  // x, y, z, u, v, r, g, b, a; six per sprite
    std::vector<float> effectVertices;  // the same layout: particles that glow, and trails
    std::vector<float> blendedEffectVertices;  // particles painted over what is behind
    std::vector<float> decalVertices;   // the same layout, six per decal
    std::vector<const Texture*> decalTextures;  // each decal's atlas
    struct ShadowInstance {
        glm::vec4 centre;  // on the ground; w: darkness
        glm::vec4 axes;    // x, z of the half-axis across, then of the one along
    };
    std::vector<ShadowInstance> shadowInstances;
    std::vector<float> overlayVertices; // x, y, u, v, r, g, b, a, mask, gray
    std::vector<OverlayRun> overlayRuns;
    glm::vec3 toLight{0, 1, 0}, lightColor{0.8f};
    // What a run of mesh draws has bound, so that each changes only what differs.
    const MeshProgram* boundProgram = nullptr;
    int boundUnlit = -1;
    unsigned boundTexture = 0;
    std::shared_ptr<Texture> white;  // for solid overlay quads

    // Clears the screen's picture (not a letterboxed window's bars) to `color`.
    void ClearPicture(const glm::vec4& color);
    int width = 0, height = 0;  // the screen's picture
    // Where the picture sits in the drawable (a letterboxed window), and the drawable's size.
    int originX = 0, originY = 0, drawableWidth = 0, drawableHeight = 0;
    FrameStats stats;
    void* lastFrameFence = nullptr;  // GLsync of the frame before
    unsigned fragmentQuery = 0;
    bool fragmentsPending = false;
    uint64_t fragments = 0;
    bool fenceTimedOut = false;
    std::unordered_map<uint64_t, MeshBuffers> meshes;      // by mesh serial
    std::unordered_map<uint64_t, TextureEntry> textures;  // by texture serial
    std::unordered_map<uint64_t, RenderTarget> targets;   // by render texture serial
};

}  // namespace engine
