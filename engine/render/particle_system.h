// engine/render/particle_system.h — particles and trails, the simulated half: what is alive,
// where, how big and what colour. The renderer draws this state; headless runs simulate it
// the same way. Both join the render world's lists while enabled.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0};  // world space
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    glm::vec4 color{1};
};

// Emits bursts and a steady rate in a cone along the object's forward axis.
class ParticleSystem final : public Component {
public:
    // Template fields.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 0.5f;
    float startSpeed = 5.0f;
    float startSize = 0.2f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 0};  // colour at the end of a particle's life
    float endSize = 1.0f;            // size at the end of its life, as a share of its start size
    float gravity = 0.0f;            // share of the world's 9.81 m/s² pulling down
    float emissionRate = 0.0f;       // per second while emitting
    int burstCount = 10;             // at the start of each cycle
    int maxParticles = 100;
    float coneAngle = 15.0f;         // half-angle in degrees around the forward axis
    float randomness = 0.3f;         // ± share of speed, size and lifetime
    // How the particles mix with what is behind them: false adds their light (sparks, flashes,
    // tracers glow and can never darken), true paints them over it like the see-through meshes,
    // so dark ones show (blood, smoke, dust).
    bool alphaBlended = false;

    // The most alive at once; setting it (as a template does) makes room for them all, so a
    // burst from a pooled effect allocates nothing however late in a battle it first plays.
    int MaxParticles() const { return maxParticles; }
    void SetMaxParticles(const int& count) {
        maxParticles = count;
        if (count > 0) particles.reserve(static_cast<size_t>(count));
    }

    void Play();
    // Stops emitting; the particles already out live on unless cleared.
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    // Sends out `count` particles now from the object's position, into the cone, whether the
    // system plays or not; no more than maxParticles are alive at once.
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return playing && emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame(float dt) override;

private:
    float Spread(float value);
    float Unit();

    std::vector<Particle> particles;
    bool playing = false;
    bool emitting = false;
    float time = 0;
    float emitCarry = 0;
    uint32_t seed = 0;
};

struct TrailPoint {
    glm::vec3 position{0};
    float age = 0;
};

// Leaves a fading ribbon of its object's past positions.
class TrailRenderer final : public Component {
public:
    float time = 0.3f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // a new point only after moving this far
    float startWidth = 0.05f;
    float endWidth = 0.0f;
    glm::vec4 color{1, 0.9f, 0.6f, 1};
    bool emitting = true;

    void Clear() { points.clear(); }
    const std::vector<TrailPoint>& Points() const { return points; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterUpdate() override;

private:
    std::vector<TrailPoint> points;
};

// Particles and trails; RegisterRenderComponents (render_components.h) calls it.
void RegisterEffectComponents();
void RegisterRenderComponents();

}  // namespace engine
