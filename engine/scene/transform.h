// engine/scene/transform.h — position, rotation and scale of a scene object, local to its
// parent, with world conversions.
//
// Axes: x right, y up, z forward (the road runs along +z). Euler angles are degrees and are
// applied z first, then x, then y; a positive y angle turns the forward axis towards +x, a
// positive x angle tips it downwards.
//
// The world pose is kept and made again only after something it depends on changed: a local
// position, rotation or scale of the transform or of a parent, or a new parent. Setting a value
// it already has changes nothing, so code that sets the same pose every frame (the canvas
// fitting the screen) costs its descendants nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform() = default;
    // ---- local ----
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value) {
        if (value == localPosition) return;
        localPosition = value;
        MarkWorldChanged();
    }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value) {
        const glm::quat q = glm::normalize(value);
        if (q == localRotation) return;
        localRotation = q;
        MarkWorldChanged();
    }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value) {
        if (value == localScale) return;
        localScale = value;
        MarkWorldChanged();
    }
    // Asks the cache for what setting a local value touches, ahead of the setting: a crowd's
    // parts lie all over the heap, and asking for many at once overlaps their misses.
    void PrefetchLocal() const {
        __builtin_prefetch(&localPosition, 1);
    }
    // One coordinate, the others kept.
    void SetLocalPositionX(float x) { SetLocalPosition({x, localPosition.y, localPosition.z}); }
    void SetLocalPositionY(float y) { SetLocalPosition({localPosition.x, y, localPosition.z}); }
    void SetLocalPositionZ(float z) { SetLocalPosition({localPosition.x, localPosition.y, z}); }

    // ---- world ----
    // A root's pose is its local one: no matrix to make for the many root objects that move.
    glm::vec3 Position() const { return up ? glm::vec3(WorldMatrix()[3]) : localPosition; }
    void SetPosition(const glm::vec3& value);
    // One world coordinate, the others kept.
    void SetPositionX(float x);
    void SetPositionY(float y);
    void SetPositionZ(float z);
    glm::quat Rotation() const {
        if (!up) return localRotation;
        WorldMatrix();
        return worldRotation;
    }
    void SetRotation(const glm::quat& value);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    // Scale as seen from the world (product of the scales up the chain).
    glm::vec3 LossyScale() const {
        if (!up) return localScale;
        WorldMatrix();
        return worldScale;
    }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const { return WorldMatrix(); }
    glm::mat4 WorldToLocalMatrix() const { return WorldInverse(); }
    // Changes whenever the world pose is made again (after this transform or a parent moved,
    // or it changed parents): what was built from the pose (a UI quad in screen pixels) is
    // still good while this stays the same.
    uint32_t WorldVersion() const {
        WorldMatrix();
        return worldVersion;
    }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const {
        return glm::vec3(WorldInverse() * glm::vec4(world, 1));
    }
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    // Moves by `offset` measured in its own axes (Self) or the world's.
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    // Turns by Euler degrees about its own axes (Self) or the world's.
    void Rotate(const glm::vec3& degrees, Space space = Space::Self);
    // Turns so the forward axis points at `target`, keeping `worldUp` up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // ---- hierarchy, forwarded to the object ----
    Transform* Parent() const;
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    // Degrees in [0, 360), the inverse of QuatFromEuler.
    static glm::vec3 EulerFromQuat(const glm::quat& rotation);

private:
    friend class SceneObject;
    // Its object's own: a transform lives and dies with it.
    explicit Transform(std::shared_ptr<LifeToken> objectLife) : Component(std::move(objectLife)) {}

    // This transform and everything below it must make their world pose again. A transform
    // whose pose is out of date has every descendant out of date too, so the walk stops there.
    void MarkWorldChanged();
    const glm::mat4& WorldMatrix() const {
        if (worldStale) UpdateWorld();
        return world;
    }
    const glm::mat4& WorldInverse() const;
    void UpdateWorld() const;

    mutable glm::quat worldRotation{1, 0, 0, 0};
    mutable glm::vec3 worldScale{1, 1, 1};
    // What setting a local value reads and writes, and what a world pose asks first, in one
    // cache line of its own: an animator posing a crowd's parts touches one line a part.
    alignas(64) glm::vec3 localPosition{0, 0, 0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1, 1, 1};
    mutable uint32_t worldVersion = 0;
    mutable bool worldStale = true;
    mutable bool inverseStale = true;
    // The parent's transform (nullptr for a root), kept by the object as its parent changes:
    // the world pose is asked for far more often than the parent changes.
    const Transform* up = nullptr;

    mutable glm::mat4 world{1};
    mutable glm::mat4 worldInverse{1};
};

}  // namespace engine
