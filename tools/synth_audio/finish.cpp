#include "finish.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "filter.h"

namespace synth {
namespace {

// A recipe that produced nothing audible or something that is not a number is a bug in the
// recipe; writing it would ship a silent or screeching clip.
void RequireUsable(const Buffer& buffer) {
    for (double sample : buffer) {
        if (!std::isfinite(sample)) {
            throw std::runtime_error("the clip holds a sample that is not a finite number");
        }
    }
    if (Peak(buffer) < 1e-6) {
        throw std::runtime_error("the clip is silent");
    }
}

std::vector<std::int16_t> Quantise(const Buffer& buffer, double peakDecibels) {
    const double target = DecibelsToGain(std::min(peakDecibels, kCeilingDecibels));
    const double gain = target / Peak(buffer);
    std::vector<std::int16_t> samples;
    samples.reserve(buffer.size());
    for (double sample : buffer) {
        const long value = std::lround(sample * gain * 32767.0);
        samples.push_back(static_cast<std::int16_t>(std::clamp(value, -32767L, 32767L)));
    }
    return samples;
}

// A loop repeats its offset for ever: it is taken out, so the wave sits around zero.
void RemoveOffset(Buffer& buffer) {
    double mean = 0.0;
    for (double sample : buffer) mean += sample;
    mean /= static_cast<double>(buffer.size());
    for (double& sample : buffer) sample -= mean;
}

}  // namespace

std::vector<std::int16_t> FinishOneShot(Buffer buffer, double peakDecibels) {
    RequireUsable(buffer);
    DcBlocker blocker;
    for (double& sample : buffer) {
        sample = blocker.Process(sample);
    }
    const std::size_t fadeIn = std::min(SampleCount(0.001), buffer.size());
    for (std::size_t i = 0; i < fadeIn; ++i) {
        buffer[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    }
    const double seconds = static_cast<double>(buffer.size()) / kSampleRate;
    FadeTail(buffer, std::max(0.02, 0.1 * seconds) / seconds);
    RequireUsable(buffer);
    return Quantise(buffer, peakDecibels);
}

std::vector<std::int16_t> FinishLoop(Buffer buffer, double peakDecibels) {
    RequireUsable(buffer);
    RemoveOffset(buffer);
    // Start on the first sample after the wave rises through zero, so the wrap from the last
    // sample (below zero) to the first (at or above it) is itself a zero crossing. Rotating a
    // seamless loop keeps it seamless.
    std::size_t start = 0;
    for (std::size_t i = 1; i < buffer.size(); ++i) {
        if (buffer[i - 1] < 0.0 && buffer[i] >= 0.0) {
            start = i;
            break;
        }
    }
    std::rotate(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(start), buffer.end());
    return Quantise(buffer, peakDecibels);
}

std::vector<std::int16_t> FinishMusic(Buffer buffer, double peakDecibels) {
    RequireUsable(buffer);
    RemoveOffset(buffer);
    return Quantise(buffer, peakDecibels);
}

Buffer MakeSeamlessLoop(const Buffer& source, double loopSeconds, double crossfadeSeconds) {
    const std::size_t length = SampleCount(loopSeconds);
    const std::size_t fade = SampleCount(crossfadeSeconds);
    if (source.size() < length + fade || fade > length) {
        throw std::runtime_error("the loop's source is too short for its crossfade");
    }
    Buffer loop(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < fade; ++i) {
        // Sample `length + i` is what would follow the loop's end; it takes over the start
        // and hands back to the original over the fade.
        const double w = static_cast<double>(i) / static_cast<double>(fade);
        loop[i] = w * source[i] + (1.0 - w) * source[length + i];
    }
    return loop;
}

}  // namespace synth
