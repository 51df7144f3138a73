// Zombie throats: a rough buzzing source shaped by vowel formants, and wet flesh noises.
// Every part comes out with a peak of 1.
#pragma once

#include "rng.h"
#include "sample_buffer.h"

namespace synth {

// The first three formants of a vowel, in Hz.
struct Vowel {
    double f1;
    double f2;
    double f3;
};

namespace vowels {
inline constexpr Vowel kAa{730.0, 1090.0, 2440.0};  // "father": an open, angry roar
inline constexpr Vowel kAe{660.0, 1720.0, 2410.0};  // "cat": a snarl
inline constexpr Vowel kUh{520.0, 1190.0, 2390.0};  // "but": a dull groan
inline constexpr Vowel kOo{300.0, 870.0, 2240.0};   // "boot": a dying moan
inline constexpr Vowel kEr{490.0, 1350.0, 1690.0};  // "bird": a gurgle
}  // namespace vowels

struct VoiceShape {
    double seconds = 1.0;
    double fromHz = 100.0;  // the pitch glides from here...
    double toHz = 70.0;     // ...to here
    double vibratoHz = 5.0;
    double vibratoDepth = 0.04;  // fraction of the pitch
    double drift = 0.05;         // random wobble of the pitch, fraction
    double growlHz = 30.0;       // a fast flutter of the level: the rasp of a ruined throat
    double growlDepth = 0.6;
    double breath = 0.3;  // share of noise in the source
    Vowel from = vowels::kAa;
    Vowel to = vowels::kUh;
    double attack = 0.05;
    double release = 0.3;
};
Buffer Voice(const VoiceShape& shape, Rng& rng);

// Wet flesh: dark noise through a sharp resonance that slides from fromHz to toHz.
struct SquelchShape {
    double seconds = 0.15;
    double fromHz = 300.0;
    double toHz = 900.0;
    double q = 7.0;
};
Buffer Squelch(const SquelchShape& shape, Rng& rng);

}  // namespace synth
