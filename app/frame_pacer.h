// app/frame_pacer.h — keeps a windowed run to the world's target frame rate where the display
// does not (no vsync, or a display faster than the target): a frame that ends early waits until
// 1/target s after it began. A target of 0 or less leaves the pace to the display.
#pragma once

#include <chrono>

namespace app {

template <class Clock = std::chrono::steady_clock>
class FramePacer {
public:
    using TimePoint = typename Clock::time_point;

    // When the frame that began at `frameStart` may hand over to the next one; `frameStart`
    // itself (no wait) when there is no target.
    static TimePoint Due(TimePoint frameStart, int targetFrameRate) {
        if (targetFrameRate <= 0) return frameStart;
        return frameStart + std::chrono::duration_cast<typename Clock::duration>(
                                std::chrono::duration<double>(1.0 / targetFrameRate));
    }

    // Waits with `sleepUntil(due)` when the frame ended before it was due.
    template <class SleepUntil>
    static void Wait(TimePoint frameStart, TimePoint now, int targetFrameRate, SleepUntil&& sleepUntil) {
        const TimePoint due = Due(frameStart, targetFrameRate);
        if (now < due) sleepUntil(due);
    }
};

}  // namespace app
