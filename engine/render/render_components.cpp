/*
 * Connects scene components to the render world and works out what a renderer reads from them.
 * Mesh renderers, cameras and directional lights enter RenderWorld's lists when enabled and leave
 * when disabled, and Camera::Main searches the camera list. Meshes and textures are resolved by
 * name on first request and kept until the name changes. SceneLook copies its values into the
 * render world, while ScreenText adds glyph quads to the overlay after each update.
 * RegisterRenderComponents ties type and field names to the members.
 */
#include "engine/render/render_components.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/decal.h"
#include "engine/render/font.h"
#include "engine/render/mesh_resource.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

const std::shared_ptr<const Mesh>& MeshRenderer::GetMesh() const {
    // Looked up once per name: a missing mesh is logged once, not every frame it would draw.
    if (!meshLooked || loadedMesh != mesh) {
        // Noted before the load, so a failure counts as looked up too. The old mesh is dropped
        // first: changing from Box to a bad name draws nothing rather than a Box. The flag is
        // needed because loadedMesh starts empty and would match an empty mesh name.
        meshLooked = true;
        loadedMesh = mesh;
        meshCache = nullptr;
        if (!IsMeshResourcePath(mesh)) {
            meshCache = PrimitiveMesh(mesh);
            if (!meshCache) Log::Error("MeshRenderer on '" + Object().Path() + "': no mesh named '" + mesh + "'");
        } else if (const Assets* assets = Assets::Current()) {
            try {
                meshCache = LoadMesh(*assets, mesh);
                if (!meshCache) Log::Error("MeshRenderer on '" + Object().Path() + "': no mesh file '" + mesh + "'");
            } catch (const AssetError& e) {
                Log::Error("MeshRenderer on '" + Object().Path() + "': " + e.what());
            }
        }
    }
    return meshCache;
}

const TexturePtr& MeshRenderer::GetTexture() const {
    // The result is a reference, so the empty case needs a null pointer that outlives the call.
    static const TexturePtr none;
    if (texturePath.empty()) return none;
    if (loadedTexture != texturePath) {
        // A path that finds nothing leaves a null that is kept as well, so the error is logged
        // once until the path changes.
        loadedTexture = texturePath;
        const Assets* assets = Assets::Current();
        textureCache = assets ? LoadTexture(*assets, texturePath) : nullptr;
        if (!textureCache) Log::Error("MeshRenderer on '" + Object().Path() + "': no texture '" + texturePath + "'");
    }
    return textureCache;
}

void MeshRenderer::OnEnabled() {
    // Counts from 1, so 0 means this renderer has never joined.
    joined = ++joins;
    GetRenderWorld(GetWorld()).meshes.Add(this);
}

void MeshRenderer::OnDisabled() {
    // With no render world there is no list to leave, so a null result is simply skipped.
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->meshes.Remove(this);
}

Camera* Camera::Main(World& world) {
    const ComponentList<Camera>& cameras = GetRenderWorld(world).cameras;
    // Slots can be holes until Compact runs, hence the test of c. Among several main cameras the
    // lowest slot wins.
    for (size_t i = 0; i < cameras.Slots(); ++i)
        if (Camera* c = cameras.At(i); c && c->main && c->targetTexture.empty() && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

TexturePtr Camera::TargetTexture() const {
    if (targetTexture.empty()) return nullptr;
    // The name is looked up again only when it changes; cameras with the same name share one
    // texture.
    if (!target || resolvedTarget != targetTexture) {
        resolvedTarget = targetTexture;
        target = GetRenderWorld(GetWorld()).RenderTexture(targetTexture);
    }
    // Written on each call, so a changed targetSize takes effect at the next one; a side of 0 or
    // less becomes 1.
    target->width = std::max(1, targetSize.x);
    target->height = std::max(1, targetSize.y);
    return target;
}

void Camera::OnEnabled() { GetRenderWorld(GetWorld()).cameras.Add(this); }

void Camera::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->cameras.Remove(this);
}

void DirectionalLight::OnEnabled() { GetRenderWorld(GetWorld()).lights.Add(this); }

void DirectionalLight::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->lights.Remove(this);
}

glm::mat4 Camera::View() const {
    const Transform& t = GetTransform();
    // The object's scale is left out, so scaling the camera's object does not stretch the picture.
    glm::mat4 pose = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our world looks along +z; GL's eye looks along -z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

// The depth is measured along the forward axis, not as the straight distance. Needs a screen with
// non-zero sides. On a 1000 x 500 screen a point dead ahead has ndc (0, 0) and lands on (500,
// 250). Behind the camera clip.w is negative and x and y come out mirrored, so check the depth
// before using them.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    const glm::vec4 clip = Projection(screen.x / screen.y) * View() * glm::vec4(world, 1);
    const float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    // A point in the camera's own plane has no place on the screen, and dividing by w would blow
    // up.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, depth};
}

// Undoes WorldToScreenPoint without inverting a matrix: at depth z half the view is z * tanHalf
// high, and aspect times that wide. With a field of view of 60 on a 200 x 100 screen, the top
// right corner at depth 10 is about (11.5, 5.8, 10) in camera space, which the pose then carries
// into the world.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screen) const {
    const float aspect = screen.x / screen.y;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = point.x / screen.x * 2 - 1;
    const float ndcY = point.y / screen.y * 2 - 1;
    const glm::vec3 local(ndcX * point.z * tanHalf * aspect, ndcY * point.z * tanHalf, point.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

void SceneLook::Apply() {
    RenderWorld& look = GetRenderWorld(GetWorld());
    // The copy in applied is what OnFirstFrame compares with, so it has to be stored together with
    // the render world's value.
    look.fog = applied = FogSettings{fog, fogStart, fogEnd, fogColor};
    look.ambient = appliedAmbient = ambient;
    look.sky = appliedSky = sky;
}

void SceneLook::OnFirstFrame() {
    // Unchanged fields leave alone what the game may have set on the render world since.
    const FogSettings now{fog, fogStart, fogEnd, fogColor};
    // Compares with what was applied, not with the render world. If fogEnd went from 80 to 120
    // after AddComponent, everything is sent again, fog, ambient and sky alike.
    if (now.enabled != applied.enabled || now.start != applied.start || now.end != applied.end ||
        now.color != applied.color || ambient != appliedAmbient || sky != appliedSky)
        Apply();
}

void ScreenText::OnAfterUpdate() {
    if (text.empty()) return;
    RenderWorld& look = GetRenderWorld(GetWorld());
    const glm::vec2 screen = look.ScreenSize();
    // Scales with height alone: size 48 on a screen 1104 pixels high gives 24 pixels.
    const float pixels = size * screen.y / 2208.0f;
    auto font = Font::Default(bold);
    const float width = font->Measure(text, pixels);
    const glm::vec2 centre = anchor * screen;
    // Half the width to the left and half the ascent down puts the text's middle on the anchor;
    // parts below the baseline are not counted.
    const glm::vec2 origin(centre.x - width / 2, centre.y - font->Ascent(pixels) / 2);
    glyphs.clear();
    font->Layout(text, pixels, origin, glyphs);
    for (auto& g : glyphs) {
        // Added anew each time, because RenderWorld::OnInput empties the overlay.
        OverlayQuad& q = look.overlay.AddRect(g.min, g.max, color, font->Atlas());
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.mask = true;
    }
}

// Fields are given as member pointers, so a write through one runs no setter. That is why GetMesh,
// GetTexture and TargetTexture compare names to notice a change.
void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texturePath)
        .Field("unlit", &MeshRenderer::unlit);
    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor)
        .Field("main", &Camera::main)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("targetSize", &Camera::targetSize)
        .Field("cullingMask", &Camera::cullingMask);
    r.Register<DirectionalLight>("DirectionalLight")
        .Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity);
    r.Register<SceneLook>("SceneLook")
        .Field("fog", &SceneLook::fog)
        .Field("fogStart", &SceneLook::fogStart)
        .Field("fogEnd", &SceneLook::fogEnd)
        .Field("fogColor", &SceneLook::fogColor)
        .Field("ambient", &SceneLook::ambient)
        .Field("sky", &SceneLook::sky);
    r.Register<ScreenText>("ScreenText")
        .Field("text", &ScreenText::text)
        .Field("anchor", &ScreenText::anchor)
        .Field("size", &ScreenText::size)
        .Field("color", &ScreenText::color)
        .Field("bold", &ScreenText::bold);
    r.Register<BlobShadow>("BlobShadow")
        .Field("radius", &BlobShadow::radius)
        .Field("length", &BlobShadow::length)
        .Field("darkness", &BlobShadow::darkness)
        .Field("ground", &BlobShadow::ground)
        .Field("fadeHeight", &BlobShadow::fadeHeight)
        .Field("offset", &BlobShadow::offset);
    r.Register<Decal>("Decal")
        .Field("sprite", &Decal::sprite)
        .Field("size", &Decal::size)
        .Field("color", &Decal::color);
    RegisterEffectComponents();
}

}  // namespace engine
