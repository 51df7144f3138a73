// engine/render/render_components.h — what the renderer draws: meshes, the camera, the sun,
// scene-wide settings, and on-screen text.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

// Draws a mesh with a colour and an optional texture. Disable it to hide the mesh. "mesh" names
// a primitive (mesh.h) or a mesh file by resource path ("Meshes/Showcase/Shoe", see
// mesh_resource.h); a name that is neither, or a damaged file, is logged once and draws nothing.
class MeshRenderer final : public Component {
public:
    std::string mesh = "Box";  // Box, RoundedBox, Wedge, Sphere, Cylinder, Capsule, Cone, Plane, Quad, or a path
    glm::vec4 color{1, 1, 1, 1};
    std::string texturePath;   // a PNG resource, or empty
    bool unlit = false;        // ignores the light (signs, flashes)

    glm::vec4 GetColor() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    // References to what is kept: the renderer asks every frame, and a copy would count.
    const std::shared_ptr<const Mesh>& GetMesh() const;
    const TexturePtr& GetTexture() const;
    // Different each time a renderer joins the render world's list (made, enabled or shown
    // again), and never the same for two: what a renderer kept about it from an earlier frame
    // is known to be about this one, in this stay, while it matches.
    uint64_t Joined() const { return joined; }

protected:
    void OnEnabled() override;   // joins the render world's list of meshes
    void OnDisabled() override;

private:
    mutable std::string loadedMesh, loadedTexture;
    mutable std::shared_ptr<const Mesh> meshCache;
    mutable bool meshLooked = false;  // loadedMesh was looked up, found or not
    mutable TexturePtr textureCache;
    uint64_t joined = 0;
    static inline thread_local uint64_t joins = 0;
};

// A perspective camera; the enabled one marked main draws the scene. A camera with a target
// texture draws into that texture instead (a gun turning inside the armory's panel, shown by
// a RenderTextureImage of the same name), cleared to its clear colour, alpha included, so a
// clear colour of alpha 0 lets the panel behind show through. It is never the main camera.
class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 300;
    glm::vec4 clearColor{0.55f, 0.62f, 0.70f, 1};
    bool main = true;
    std::string targetTexture;          // a render texture's name (RenderWorld::RenderTexture), or empty: the screen
    glm::ivec2 targetSize{512, 512};    // its size in pixels
    int cullingMask = -1;               // the layers it draws: bit n for objects of layer n

    // The first enabled main camera of the world that draws to the screen, or nullptr.
    static Camera* Main(World& world);
    // The texture it draws into, sized to targetSize; nullptr when it draws to the screen.
    TexturePtr TargetTexture() const;
    bool Sees(int layer) const {
        return layer < 0 || layer > 31 || ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
    }
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    // World point → screen pixels (origin bottom-left) and depth; z < 0 behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    // Screen pixels and depth → world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 screenSize) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    mutable TexturePtr target;  // resolved from targetTexture
    mutable std::string resolvedTarget;
};

// The sun: light along the object's forward axis. The first enabled one lights the scene.
class DirectionalLight final : public Component {
public:
    glm::vec3 color{1, 0.97f, 0.9f};
    float intensity = 1;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// Scene-wide looks, the scene's start: fog, the sky above it, ambient light. They go to the render world when the
// object is created; a look built in code, whose fields are set after AddComponent, goes again
// before its first frame. Later changes belong to the render world's fog and ambient.
class SceneLook final : public Component {
public:
    bool fog = false;
    float fogStart = 5;
    float fogEnd = 80;
    glm::vec4 fogColor{0.62f, 0.66f, 0.70f, 1};
    glm::vec3 ambient{0.35f, 0.35f, 0.38f};
    glm::vec4 sky{0};  // RenderWorld::sky

    // Sets the render world's fog, sky and ambient to these.
    void Apply();

protected:
    void OnCreated() override { Apply(); }
    void OnFirstFrame() override;

private:
    FogSettings applied;  // what Apply set, to tell whether the fields changed since
    glm::vec3 appliedAmbient{0};
    glm::vec4 appliedSky{0};
};

// A line of text on the screen, placed by a share of the screen (0..1 from the bottom-left)
// and centred there.
class ScreenText final : public Component {
public:
    std::string text;
    glm::vec2 anchor{0.5f, 0.9f};
    float size = 48;  // pixels at the 1242 x 2208 reference, scaled to the screen's height
    glm::vec4 color{1, 1, 1, 1};
    bool bold = true;

protected:
    void OnAfterUpdate() override;

private:
    std::vector<GlyphQuad> glyphs;  // kept from frame to frame, so drawing allocates nothing
};

}  // namespace engine
