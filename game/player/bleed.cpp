#include "game/player/bleed.h"

#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/define.h"

namespace game {
namespace {

engine::ParticleSystem* EffectOf(engine::SceneObject& root, const char* child) {
    engine::SceneObject* found = root.Find(child);
    return found ? found->GetComponent<engine::ParticleSystem>() : nullptr;
}

// Shows one effect from its start, with everything below it (its drops are keyed by an
// animator), or hides it. Particles left from the burst's last use go first, and so does
// whatever an effect that plays on waking sent out as it was shown.
void Show(engine::ParticleSystem* effect, bool shown) {
    if (!effect) return;
    engine::SceneObject& object = effect->Object();
    object.SetActive(shown);
    for (engine::ParticleSystem* part : object.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        part->Stop(true);
        if (shown) part->Play();
    }
    if (shown)
        for (engine::Animator* drops : object.GetComponentsInChildren<engine::Animator>()) drops->Restart();
}

}  // namespace

void Bleed::OnCreated() { FindEffects(); }

void Bleed::FindEffects() {
    if (!headShot) headShot = engine::Ref<engine::ParticleSystem>(EffectOf(Object(), "HeadShot"));
    if (!bleed) bleed = engine::Ref<engine::ParticleSystem>(EffectOf(Object(), "Bleed"));
}

void Bleed::Init(engine::Transform& trans, int headShotType) {
    time = 0;
    restore = false;
    zombie = engine::Ref<engine::Transform>(&trans);
    const bool isHeadShot = headShotType == Define::HeadShotType::HeadShot;
    if (isHeadShot) {
        deviation = glm::vec3(0, HeadShotHeight, 0);
    } else {
        engine::Random& random = GetWorld().GetRandom();
        const float side = random.Range(-MaxSideways, MaxSideways);
        const float up = random.Range(MinHeight, MaxHeight);
        deviation = glm::vec3(side, up, 0);
    }
    // The first particles leave from where the burst is now: put it on the wound before they do,
    // not where the pool last left it.
    Follow();
    FindEffects();
    Show(headShot.Get(), isHeadShot);
    Show(bleed.Get(), !isHeadShot);
}

void Bleed::OnFrame(float deltaSeconds) {
    time += deltaSeconds;
    if (time > LifeTime) restore = true;
    Follow();
}

void Bleed::Follow() {
    if (engine::Transform* target = zombie.Get()) GetTransform().SetPosition(target->Position() + deviation);
}

}  // namespace game
