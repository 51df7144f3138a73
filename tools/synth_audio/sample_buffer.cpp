/*
 * Holds the shared buffer operations: converting seconds to samples, mixing, resizing, scaling and
 * fading. Times all pass through SampleCount, so equal times land on the same sample in every
 * operation.
 */
#include "sample_buffer.h"

#include <algorithm>
#include <cmath>

namespace synth {

std::size_t SampleCount(double seconds) {
    // A negative time counts as zero, because converting it to an unsigned size would give a huge
    // count.
    if (seconds <= 0.0) {
        return 0;
    }
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double DecibelsToGain(double decibels) { return std::pow(10.0, decibels / 20.0); }

double Peak(const Buffer& buffer) {
    double peak = 0.0;
    for (double sample : buffer) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

void MixInto(Buffer& mix, const Buffer& part, double atSeconds, double gain) {
    const std::size_t start = SampleCount(atSeconds);
    // The mix only ever grows here, so a short part leaves later samples in place.
    if (mix.size() < start + part.size()) {
        mix.resize(start + part.size(), 0.0);
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        mix[start + i] += gain * part[i];
    }
}

void Resize(Buffer& buffer, double seconds) { buffer.resize(SampleCount(seconds), 0.0); }

void NormalisePeak(Buffer& buffer, double peak) {
    const double current = Peak(buffer);
    // Covers empty and silent buffers, where the scaling would divide by zero.
    if (current <= 0.0) {
        return;
    }
    for (double& sample : buffer) {
        sample *= peak / current;
    }
}

void FadeTail(Buffer& buffer, double fraction) {
    // The clamp keeps length within the buffer, so the backward index below cannot run past the
    // first sample.
    const auto length = static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(buffer.size()));
    for (std::size_t i = 0; i < length; ++i) {
        // i counts back from the last sample, which lands on zero.
        const double u = static_cast<double>(i) / static_cast<double>(length);
        buffer[buffer.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * u);
    }
}

}  // namespace synth
