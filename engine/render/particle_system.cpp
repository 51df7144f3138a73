#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Effects draw from their own numbers so they never shift the game's random sequence.
uint32_t nextSeed = 0x9E3779B9u;

}  // namespace

void RegisterEffectComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Property("maxParticles", &ParticleSystem::MaxParticles, &ParticleSystem::SetMaxParticles)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("randomness", &ParticleSystem::randomness)
        .Field("alphaBlended", &ParticleSystem::alphaBlended);
    r.Register<TrailRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("color", &TrailRenderer::color)
        .Field("emitting", &TrailRenderer::emitting);
}

float ParticleSystem::Unit() {
    // Zero means not seeded yet. The shifts below would keep zero at zero forever, so | 1 rules it
    // out.
    if (seed == 0) seed = (nextSeed += 0x6D2B79F5u) | 1u;
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // Twenty-four bits fit a float exactly; the result runs from 0 to 1, both included.
    return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// A speed of 5 with randomness 0.3 gives 3.5 to 6.5.
float ParticleSystem::Spread(float value) { return value * (1.0f + randomness * (Unit() * 2.0f - 1.0f)); }

void ParticleSystem::OnEnabled() {
    GetRenderWorld(GetWorld()).particles.Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->particles.Remove(this);
}

void ParticleSystem::Play() {
    WakeFrameHook();
    playing = true;
    emitting = true;
    time = 0;
    emitCarry = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    playing = false;
    if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::quat facing = t.Rotation();
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    if (count > 0) WakeFrameHook();
    // Room for the most that can live at once, so a steady stream never allocates.
    if (count > 0 && particles.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
        particles.reserve(static_cast<size_t>(maxParticles));
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // A direction inside the cone around +z, turned with the object.
        const float tilt = cone * std::sqrt(Unit());
        const float around = Unit() * 6.2831853f;
        const glm::vec3 local(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
        Particle p;
        p.position = origin;
        p.velocity = facing * local * Spread(startSpeed);
        p.lifetime = std::max(0.01f, Spread(startLifetime));
        p.size = std::max(0.0f, Spread(startSize));
        p.color = startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::OnFrame(float dt) {
    // One pass: each particle moves on, and the ones that lived out their time are dropped as
    // it goes (most systems of a battle are pooled effects at rest, with none alive).
    if (!particles.empty()) {
        const float fall = gravity * 9.81f * dt;
        // Copies: the writes to the particles could otherwise be the fields for all the compiler
        // knows, and it would read them again for every particle.
        const glm::vec4 from = startColor, to = endColor;
        Particle* const all = particles.data();
        size_t kept = 0;
        for (size_t i = 0, n = particles.size(); i < n; ++i) {
            Particle& p = all[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity.y -= fall;
            p.position += p.velocity * dt;
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            p.color = glm::mix(from, to, life);
            if (kept != i) all[kept] = p;
            ++kept;
        }
        particles.resize(kept);
    }

    if (!playing) {
        // At rest with nothing out: no work until it plays or emits again (each wakes it).
        if (particles.empty()) SleepFrameHook();
        return;
    }
    time += dt;
    if (emitting && emissionRate > 0) {
        emitCarry += emissionRate * dt;
        const int whole = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    if (time >= duration) {
        if (looping) {
            time = std::fmod(time, std::max(duration, 1e-3f));
            Emit(burstCount);
        } else {
            emitting = false;
            playing = false;
        }
    }
}

void TrailRenderer::OnEnabled() { GetRenderWorld(GetWorld()).trails.Add(this); }

void TrailRenderer::OnDisabled() {
    if (auto* look = GetWorld().FindSystem<RenderWorld>()) look->trails.Remove(this);
}

void TrailRenderer::OnAfterUpdate() {
    const float dt = GetWorld().DeltaTime();
    for (auto& p : points) p.age += dt;
    // The order is kept, oldest first, so back() below is the newest point.
    std::erase_if(points, [this](const TrailPoint& p) { return p.age > time; });
    // Points already laid go on ageing out while emitting is off.
    if (!emitting) return;
    const glm::vec3 here = GetTransform().Position();
    if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance) points.push_back({here, 0});
}

}  // namespace engine
