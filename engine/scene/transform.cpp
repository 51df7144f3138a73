/*
 * Turns Euler degrees into quaternions and back, and keeps each transform's world pose up to date
 * on demand. A changed local value marks the transform and its descendants stale; the next read of
 * a world value then rebuilds the pose from the parent chain. World-space setters convert their
 * value into the parent's space and store it through the local setters, so every move marks the
 * tree the same way.
 */
#include "engine/scene/transform.h"

#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 359.9999f) wrapped = 0;  // keep -0.00001 from reading as 360
    return wrapped;
}

}  // namespace

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    // Rotation matrix of qy*qx*qz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // The third column is the turned forward axis, (cos x sin y, -sin x, cos x cos y). Near
    // straight up or down cos x vanishes, and with it both arguments of the yaw's atan2, hence the
    // other branch.
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(glm::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Only yaw and roll combined can be told here: (90, 30, 10) reads back as (90, 20, 0), the
        // same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::LocalMatrix() const {
    // Translation × rotation × scale, written out: the UI makes one for every moved rectangle.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    return glm::mat4(glm::vec4(r[0] * localScale.x, 0), glm::vec4(r[1] * localScale.y, 0), glm::vec4(r[2] * localScale.z, 0),
                     glm::vec4(localPosition, 1));
}

void Transform::MarkWorldChanged() {
    if (worldStale) return;
    worldStale = true;
    const SceneObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) self.Child(i)->GetTransform().MarkWorldChanged();
}

void Transform::UpdateWorld() const {
    if (up) {
        const Transform& p = *up;
        // WorldMatrix must come first: it refreshes a stale parent, whose rotation and scale are
        // then read directly. It also means no transform is fresh under a stale parent, which
        // MarkWorldChanged's early return relies on.
        world = p.WorldMatrix() * LocalMatrix();
        worldRotation = glm::normalize(p.worldRotation * localRotation);
        worldScale = p.worldScale * localScale;
    } else {
        world = LocalMatrix();
        worldRotation = localRotation;
        worldScale = localScale;
    }
    worldStale = false;
    inverseStale = true;
    ++worldVersion;
}

const glm::mat4& Transform::WorldInverse() const {
    // Asked before the flag is tested, since making the matrix again marks the inverse stale.
    const glm::mat4& m = WorldMatrix();
    if (inverseStale) {
        worldInverse = glm::inverse(m);
        inverseStale = false;
    }
    return worldInverse;
}

void Transform::SetPosition(const glm::vec3& value) {
    SetLocalPosition(up ? up->InverseTransformPoint(value) : value);
}

void Transform::SetPositionX(float x) {
    const glm::vec3 p = Position();
    SetPosition({x, p.y, p.z});
}
void Transform::SetPositionY(float y) {
    const glm::vec3 p = Position();
    SetPosition({p.x, y, p.z});
}
void Transform::SetPositionZ(float z) {
    const glm::vec3 p = Position();
    SetPosition({p.x, p.y, z});
}

void Transform::SetRotation(const glm::quat& value) {
    SetLocalRotation(up ? glm::inverse(up->Rotation()) * value : value);
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    // Only the rotation is applied, so an offset of 2 moves 2 world units whatever the scale.
    const glm::vec3 worldOffset = space == Space::Self ? TransformDirection(offset) : offset;
    SetPosition(Position() + worldOffset);
}

void Transform::Rotate(const glm::vec3& degrees, Space space) {
    const glm::quat turn = QuatFromEuler(degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about its own axes, on the left about the world's.
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - Position();
    // A target at its own position gives no direction to normalize; the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // An up axis almost along the view would make the cross product below vanish. Looking straight
    // down with y up, z takes over and right comes out as +x.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Basis with +z forward and x = up × forward (x right of forward when y is up).
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    // Already of unit length, as both factors are unit vectors at right angles.
    const glm::vec3 trueUp = glm::cross(forward, right);
    const glm::mat3 basis(right, trueUp, forward);
    SetRotation(glm::quat_cast(basis));
}

Transform* Transform::Parent() const {
    SceneObject* p = Object().Parent();
    return p ? &p->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const { return Object().ChildCount(); }

Transform* Transform::GetChild(size_t index) const {
    SceneObject* child = Object().Child(index);
    return child ? &child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = Object().Find(path);
    return found ? &found->GetTransform() : nullptr;
}

}  // namespace engine
