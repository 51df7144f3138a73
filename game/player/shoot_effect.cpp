/*
 * Plays and ends the effects of one shot. The parts are looked up once by path at creation, and
 * the first frame puts them in the resting state. Each Shoot starts the particles, shows the
 * flashes and schedules the two Init calls by name to end them.
 */
#include "game/player/shoot_effect.h"

namespace game {
namespace {

engine::ParticleSystem* ParticlesAt(engine::SceneObject& root, const char* path) {
    engine::SceneObject* found = root.Find(path);
    return found ? found->GetComponent<engine::ParticleSystem>() : nullptr;
}

// How long a shot's flash and its particles last.
constexpr float FlashTime = 0.1f;
constexpr float ParticleTime = 0.2f;

}  // namespace

void ShootEffect::OnCreated() {
    // Bound before any shot, since Invoke in Shoot finds these methods by the same strings; a
    // renamed one must change in both places.
    BindCall("InitFire", &ShootEffect::InitFire);
    BindCall("InitParticles", &ShootEffect::InitParticles);
    FindParts();
}

// A part missing from the model leaves its reference empty, and the loops below skip empty ones,
// so a gun may lack some parts.
void ShootEffect::FindParts() {
    engine::SceneObject& root = Object();
    lightFlash = engine::Ref<engine::SceneObject>(root.Find("Light Flash"));
    smokeParticles = engine::Ref<engine::ParticleSystem>(ParticlesAt(root, "Smoke Particles"));
    bulletTracerParticles = engine::Ref<engine::ParticleSystem>(ParticlesAt(root, "Bullet Tracer Particles"));
    sparkParticles = engine::Ref<engine::ParticleSystem>(ParticlesAt(root, "Spark Particles"));
    engine::SceneObject* holder = root.Find("Muzzle Flash Holder");
    muzzleFlashHolder = engine::Ref<engine::Transform>(holder ? &holder->GetTransform() : nullptr);
    sideMuzzle = engine::Ref<engine::SceneObject>(root.Find("Muzzle Flash Holder/Side Muzzle"));
    topMuzzle = engine::Ref<engine::SceneObject>(root.Find("Muzzle Flash Holder/Top Muzzle"));
    frontMuzzle = engine::Ref<engine::SceneObject>(root.Find("Muzzle Flash Holder/Front Muzzle"));
}

void ShootEffect::OnFirstFrame() { InitFire(); }

void ShootEffect::ShowFlashes(bool shown) {
    for (const auto* flash : {&lightFlash, &sideMuzzle, &topMuzzle, &frontMuzzle})
        if (engine::SceneObject* o = flash->Get()) o->SetActive(shown);
}

// Stops the particles as well as hiding the flashes, so the call Shoot delays by 0.1 seconds ends
// both.
void ShootEffect::InitFire() {
    InitParticles();
    ShowFlashes(false);
}

void ShootEffect::InitParticles() {
    for (const auto* particles : {&smokeParticles, &sparkParticles, &bulletTracerParticles})
        if (engine::ParticleSystem* p = particles->Get()) p->Stop();
}

void ShootEffect::Shoot() {
    for (const auto* particles : {&smokeParticles, &sparkParticles, &bulletTracerParticles})
        if (engine::ParticleSystem* p = particles->Get()) p->Play();
    ShowFlashes(true);
    Invoke("InitFire", FlashTime);
    Invoke("InitParticles", ParticleTime);
}

}  // namespace game
