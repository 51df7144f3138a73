// engine/time/clock.h — the frame clock and the fixed physics step.
#pragma once

namespace engine {

struct Clock {
    double time = 0;              // game time at the start of this frame, seconds
    float deltaTime = 0;          // this frame's duration (clamped)
    long long frameCount = 0;     // frames begun so far; the first frame is 1
    float fixedDeltaTime = 1.0f / 60.0f;
    double fixedTime = 0;         // game time of the physics steps done so far
    float maximumDeltaTime = 1.0f / 3.0f;
    double realtimeSinceStartup = 0;  // unclamped sum of the raw frame times
    double accumulator = 0;       // game time not yet covered by physics steps

    // Starts a frame of `rawSeconds`; returns how many physics steps it owes.
    int BeginFrame(double rawSeconds) {
        if (rawSeconds < 0) rawSeconds = 0;
        realtimeSinceStartup += rawSeconds;
        const double dt = rawSeconds > maximumDeltaTime ? maximumDeltaTime : rawSeconds;
        deltaTime = static_cast<float>(dt);
        time += dt;
        ++frameCount;
        accumulator += dt;
        int steps = 0;
        // The tolerance keeps 1/60 s frames on a 1/60 s step from dropping a step to rounding.
        while (fixedDeltaTime > 0 && accumulator + 1e-7 >= fixedDeltaTime) {
            accumulator -= fixedDeltaTime;
            ++steps;
        }
        if (accumulator < 0) accumulator = 0;
        return steps;
    }
};

// Frame times for headless runs: every frame lasts the same, so a run repeats exactly.
class SimulatedClock {
public:
    explicit SimulatedClock(double frameSeconds = 1.0 / 60.0) : frame(frameSeconds) {}
    double NextFrame() const { return frame; }
    double FrameSeconds() const { return frame; }

private:
    double frame;
};

}  // namespace engine
