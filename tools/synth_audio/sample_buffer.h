// A clip while it is being built: mono samples in [-1, 1] as doubles at one fixed rate.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// 44.1 kHz is the rate the mixer opens the device at, so clips play without resampling,
// and the cracks and chimes keep their top octave.
inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<double>;

// The number of whole samples in a span of time (rounded to nearest).
std::size_t SampleCount(double seconds);

// The time of sample i from the start of its buffer.
inline double TimeOf(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

double DecibelsToGain(double decibels);

// The largest absolute sample value (0 for an empty buffer).
double Peak(const Buffer& buffer);

// Adds `part`, scaled by `gain`, into `mix` starting `atSeconds` in; `mix` grows to fit.
void MixInto(Buffer& mix, const Buffer& part, double atSeconds, double gain = 1.0);

// Makes the buffer exactly `seconds` long, cutting or padding with silence.
void Resize(Buffer& buffer, double seconds);

// Scales the buffer so its peak is `peak`: every part leaves its maker at a peak of 1, so a
// recipe's gains say how loud the parts are against each other. Silence is left alone.
void NormalisePeak(Buffer& buffer, double peak = 1.0);

// Bends the last `fraction` of the buffer down to silence along a half cosine, so a part
// cut to length dies away instead of stopping with a click.
void FadeTail(Buffer& buffer, double fraction);

}  // namespace synth
