#include "game/world/bleed.h"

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

}  // namespace

void Bleed::OnCreated() { FindEffects(); }

void Bleed::FindEffects() {
    // A burst may be set going before its first activation (the pool's fresh object): then
    // here, else in its created hook, and never again.
    if (effectsFound) return;
    effectsFound = true;
    if (!headShot) headShot = engine::Ref<engine::ParticleSystem>(EffectOf(Object(), "HeadShot"));
    if (!bleed) bleed = engine::Ref<engine::ParticleSystem>(EffectOf(Object(), "Bleed"));
    Collect(headShot.Get(), headShotEffect);
    Collect(bleed.Get(), bleedEffect);
}

void Bleed::Collect(engine::ParticleSystem* effect, Effect& into) {
    into.parts.clear();
    into.drops.clear();
    if (!effect) return;
    for (engine::ParticleSystem* part : effect->Object().GetComponentsInChildren<engine::ParticleSystem>(true))
        into.parts.emplace_back(part);
    for (engine::Animator* drops : effect->Object().GetComponentsInChildren<engine::Animator>(true))
        into.drops.emplace_back(drops);
}

// Shows one effect from its start, with everything below it (its drops are keyed by an
// animator), or hides it. Particles left from the burst's last use go first, and so does
// whatever an effect that plays on waking sent out as it was shown.
void Bleed::Show(engine::ParticleSystem* effect, const Effect& below, bool shown) {
    if (!effect) return;
    effect->Object().SetActive(shown);
    for (const auto& ref : below.parts)
        if (engine::ParticleSystem* part = ref.Get()) {
            part->Stop(true);
            if (shown) part->Play();
        }
    if (shown)
        for (const auto& ref : below.drops)
            if (engine::Animator* drops = ref.Get(); drops && drops->Object().ActiveInHierarchy()) drops->Restart();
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
    Show(headShot.Get(), headShotEffect, isHeadShot);
    Show(bleed.Get(), bleedEffect, !isHeadShot);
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
