#include "game/player/bullet.h"

#include "engine/scene/scene_object.h"

namespace game {

void Bullet::OnCreated() { FindTrail(); }

void Bullet::FindTrail() {
    if (!trail) trail = engine::Ref<engine::TrailRenderer>(Object().GetComponentInChildren<engine::TrailRenderer>(true));
}

void Bullet::Init(engine::Transform& zombie) {
    time = 0;
    restore = false;
    targetZombie = zombie.Position() + glm::vec3(0, TargetHeight, 0);
    engine::Transform& self = GetTransform();
    self.LookAt(targetZombie);
    z = self.Position().z;
    // A reused tracer still holds the last point of its previous flight: without this the
    // streak would first reach back to where that flight ended.
    FindTrail();
    if (trail) trail->Clear();
}

void Bullet::OnFrame(float deltaSeconds) {
    engine::Transform& self = GetTransform();
    self.Translate(glm::vec3(0, 0, speed * deltaSeconds));
    time += deltaSeconds;
    z = self.Position().z;
    if (z > targetZombie.z || time > MaxFlightTime) {
        if (trail) trail->Clear();
        restore = true;
    }
}

}  // namespace game
