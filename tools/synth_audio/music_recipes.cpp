// The two music loops: a slow, uneasy theme for the menus and a driving battle loop. Both are
// drawn onto a circular canvas exactly one loop long: a note that rings past the end carries
// on at the start, and every steady tone has a whole number of cycles in the loop, so the end
// runs into the start with no seam at all.

#include <cmath>
#include <cstddef>
#include <vector>

#include "recipes.h"
#include "wav_file.h"

namespace synth::recipes {
namespace {

// 1388 blocks: 64.02 s, the shortest whole number of blocks past a minute and a little.
constexpr std::size_t kLoopFrames = 1388 * kAdpcmBlockFrames;
constexpr double kLoopSeconds = static_cast<double>(kLoopFrames) / kMusicRate;

double MidiToHertz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A steady tone must fit the loop: rounded to a whole number of cycles in it.
double LoopFrequency(double hertz) { return std::round(hertz * kLoopSeconds) / kLoopSeconds; }

// A sine by rotation (two multiplies a sample, no library sine in the inner loop).
struct Rotor {
    double re = 1.0, im = 0.0, c = 1.0, s = 0.0;
    explicit Rotor(double hertz, double phase = 0.0)
        : re(std::cos(phase)), im(std::sin(phase)), c(std::cos(kTwoPi * hertz / kMusicRate)),
          s(std::sin(kTwoPi * hertz / kMusicRate)) {}
    double Next() {
        const double out = im;
        const double r = re * c - im * s;
        im = re * s + im * c;
        re = r;
        return out;
    }
};

struct Partial {
    double ratio;
    double gain;
};

// Soft, hollow and bright tone colours, as sets of harmonics.
const std::vector<Partial> kPad = {{1, 1.0}, {2, 0.45}, {3, 0.22}, {4, 0.1}, {5, 0.05}};
const std::vector<Partial> kBell = {{1, 1.0}, {2.76, 0.35}, {5.4, 0.12}};
const std::vector<Partial> kSaw = {{1, 1.0},   {2, 0.5},    {3, 0.33}, {4, 0.25},
                                   {5, 0.2},   {6, 0.16},   {7, 0.14}, {8, 0.12}};

class Canvas {
public:
    Canvas() : mix(kLoopFrames, 0.0) {}

    // A note: `partials` of `hertz`, rising over `attack`, held to `hold`, then falling over
    // `release` (a smooth half cosine at both ends), or, with `decay` > 0, dying away
    // exponentially from its start.
    void Note(double atSeconds, double hertz, double hold, const std::vector<Partial>& partials, double gain,
              double attack, double release, double decay = 0.0, double detuneCents = 0.0) {
        const double seconds = hold + release;
        const std::size_t frames = static_cast<std::size_t>(seconds * kMusicRate);
        const std::size_t start = Frame(atSeconds);
        const double detune = std::pow(2.0, detuneCents / 1200.0);
        std::vector<Rotor> rotors;
        for (const Partial& p : partials) {
            if (hertz * p.ratio * detune < kMusicRate * 0.45) rotors.emplace_back(hertz * p.ratio * detune);
        }
        const double fall = decay > 0.0 ? std::exp(-1.0 / (decay * kMusicRate)) : 1.0;
        double level = 1.0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kMusicRate;
            double shape = level;
            if (t < attack) shape *= 0.5 - 0.5 * std::cos(kPi * t / attack);
            if (t > hold) shape *= 0.5 + 0.5 * std::cos(kPi * (t - hold) / release);
            level *= fall;
            double value = 0.0;
            for (std::size_t k = 0; k < rotors.size(); ++k) value += partials[k].gain * rotors[k].Next();
            mix[(start + i) % kLoopFrames] += gain * shape * value;
        }
    }

    // The same note twice, a few cents apart: the slow beating of an ensemble.
    void Chorus(double atSeconds, double hertz, double hold, const std::vector<Partial>& partials, double gain,
                double attack, double release, double cents) {
        Note(atSeconds, hertz, hold, partials, gain * 0.5, attack, release, 0.0, -cents);
        Note(atSeconds, hertz, hold, partials, gain * 0.5, attack, release, 0.0, cents);
    }

    // A drum: a sine sweeping down from `from` to `to` hertz, dying over `decay`.
    void Drum(double atSeconds, double from, double to, double decay, double gain) {
        const std::size_t frames = static_cast<std::size_t>(decay * 6.0 * kMusicRate);
        const std::size_t start = Frame(atSeconds);
        double phase = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kMusicRate;
            const double hertz = to + (from - to) * std::exp(-t / 0.03);
            phase += kTwoPi * hertz / kMusicRate;
            const double attack = std::fmin(1.0, t / 0.002);
            mix[(start + i) % kLoopFrames] += gain * attack * std::exp(-t / decay) * std::sin(phase);
        }
    }

    // A noise burst, its colour set by a low-pass at `lowHertz` minus one at `highHertz` (a band
    // between them; 0 for no lower edge), dying over `decay`.
    void Hit(Rng& rng, double atSeconds, double lowHertz, double highHertz, double decay, double gain) {
        const std::size_t frames = static_cast<std::size_t>(decay * 6.0 * kMusicRate);
        const std::size_t start = Frame(atSeconds);
        const double a = 1.0 - std::exp(-kTwoPi * highHertz / kMusicRate);
        const double b = lowHertz > 0.0 ? 1.0 - std::exp(-kTwoPi * lowHertz / kMusicRate) : 0.0;
        double top = 0.0, bottom = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kMusicRate;
            const double x = rng.Bipolar();
            top += a * (x - top);
            bottom += b * (x - bottom);
            const double attack = std::fmin(1.0, t / 0.001);
            mix[(start + i) % kLoopFrames] += gain * attack * std::exp(-t / decay) * (top - bottom);
        }
    }

    // Wind: noise low-passed around the loop twice over, so the filter's state at the end is the
    // state it starts with, and swelling `swells` times a loop.
    void Wind(Rng& rng, double hertz, int swells, double gain) {
        std::vector<double> noise(kLoopFrames);
        for (double& x : noise) x = rng.Bipolar();
        const double a = 1.0 - std::exp(-kTwoPi * hertz / kMusicRate);
        double first = 0.0, second = 0.0;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < kLoopFrames; ++i) {
                first += a * (noise[i] - first);
                second += a * (first - second);
                if (pass == 1) {
                    const double swell = 0.6 + 0.4 * std::sin(kTwoPi * swells * static_cast<double>(i) / kLoopFrames);
                    mix[i] += gain * swell * second;
                }
            }
        }
    }

    // A tone held through the whole loop, its level breathing `swells` times.
    void Drone(double hertz, const std::vector<Partial>& partials, int swells, double gain, double phase = 0.0) {
        std::vector<Rotor> rotors;
        for (const Partial& p : partials) rotors.emplace_back(LoopFrequency(hertz * p.ratio));
        for (std::size_t i = 0; i < kLoopFrames; ++i) {
            const double swell =
                0.7 + 0.3 * std::sin(phase + kTwoPi * swells * static_cast<double>(i) / kLoopFrames);
            double value = 0.0;
            for (std::size_t k = 0; k < rotors.size(); ++k) value += partials[k].gain * rotors[k].Next();
            mix[i] += gain * swell * value;
        }
    }

    Buffer Take() { return std::move(mix); }

private:
    static std::size_t Frame(double seconds) {
        const long frame = std::lround(seconds * kMusicRate);
        return static_cast<std::size_t>(((frame % static_cast<long>(kLoopFrames)) + static_cast<long>(kLoopFrames)) %
                                        static_cast<long>(kLoopFrames));
    }

    Buffer mix;
};

}  // namespace

// D minor at a walking pace, 16 bars: a low drone, a pad that keeps leaning on the flat second
// (the E-flat chord), a music-box line that never quite resolves, and wind under it all.
Buffer MenuTheme(Rng& rng) {
    Canvas canvas;
    constexpr int kBars = 16;
    const double bar = kLoopSeconds / kBars;
    const double beat = bar / 4.0;

    canvas.Drone(MidiToHertz(38), kPad, 4, 0.22);         // D2
    canvas.Drone(MidiToHertz(45), {{1, 1.0}}, 3, 0.08, 1.0);  // A2, breathing against it
    canvas.Wind(rng, 500.0, 5, 0.9);

    // Chords as MIDI notes, one a bar.
    const int chords[kBars][3] = {
        {50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52},  // Dm  Bb  Gm  A
        {50, 53, 57}, {46, 50, 53}, {51, 55, 58}, {45, 49, 52},  // Dm  Bb  Eb  A
        {50, 53, 57}, {48, 53, 57}, {46, 50, 55}, {45, 50, 52},  // Dm  F/C Gm/Bb Asus
        {50, 53, 57}, {51, 55, 58}, {46, 50, 53}, {45, 49, 55},  // Dm  Eb  Bb  A7
    };
    for (int b = 0; b < kBars; ++b) {
        for (int note : chords[b]) {
            canvas.Chorus(b * bar, MidiToHertz(note), bar, kPad, 0.16, 1.4, 2.2, 7.0);
        }
    }

    // The music box: (bar, beat, note), sparse, so the silences do half the work.
    struct Step {
        int bar;
        double beat;
        int note;
    };
    const Step line[] = {
        {0, 0, 74},  {0, 2, 77},   {0, 3, 76},  {1, 0, 69},  {2, 1, 70},  {2, 2, 74},  {3, 0, 73},
        {3, 2.5, 76}, {4, 0, 74},  {4, 2, 77},  {4, 3, 81},  {5, 1, 82},  {6, 0, 79},  {6, 2, 75},
        {7, 0, 73},  {8, 0, 81},   {8, 1.5, 77}, {9, 0, 76}, {10, 0, 74}, {10, 2, 70}, {11, 0, 69},
        {11, 3, 73}, {12, 0, 74},  {12, 2, 75}, {13, 0, 79}, {13, 3, 75}, {14, 1, 74}, {15, 0, 73},
        {15, 2, 76},
    };
    for (const Step& step : line) {
        canvas.Note(step.bar * bar + step.beat * beat, MidiToHertz(step.note), 2.4, kBell, 0.16, 0.004, 0.6, 0.9);
    }
    return canvas.Take();
}

namespace {

// The battle's grid, shared by the loop and the layer that rises over it, so the two play
// bar for bar together.
constexpr int kBattleBars = 36;
const int kBattleRoots[9] = {40, 40, 36, 38, 40, 40, 36, 35, 40};  // E E C D E E C B E, four bars each

}  // namespace

// E minor at 135 beats a minute, 36 bars: kick and snare, ticking hats, a bass pulse in
// eighths that keeps touching the flat second, stabs every other bar and a high string
// tremolo grinding a semitone.
Buffer BattleLoop(Rng& rng) {
    Canvas canvas;
    constexpr int kBars = kBattleBars;
    const double bar = kLoopSeconds / kBars;
    const double beat = bar / 4.0;
    const double eighth = beat / 2.0;
    const int* roots = kBattleRoots;
    const int pulse[8] = {0, 0, 12, 0, 1, 0, 7, 0};              // semitones over the root
    for (int b = 0; b < kBars; ++b) {
        const int root = roots[b / 4];
        const bool sparse = b < 4;  // the loop opens (and, looping, falls back) to kick and bass
        for (int e = 0; e < 8; ++e) {
            const double at = b * bar + e * eighth;
            canvas.Note(at, MidiToHertz(root + pulse[e]), eighth * 0.7, kSaw, e % 2 ? 0.13 : 0.18, 0.003, 0.05, 0.12);
        }
        for (int k : {0, 2}) canvas.Drum(b * bar + k * beat, 130.0, 48.0, 0.16, 0.9);
        if (b % 2 == 1) canvas.Drum(b * bar + 3.5 * beat, 130.0, 48.0, 0.12, 0.6);
        for (int e = 0; e < 8; ++e) {
            canvas.Hit(rng, b * bar + e * eighth, 6000.0, 10000.0, e % 2 ? 0.03 : 0.015, e % 2 ? 0.5 : 0.3);
        }
        if (sparse) continue;
        for (int s : {1, 3}) canvas.Hit(rng, b * bar + s * beat, 400.0, 5000.0, 0.09, 0.7);
        if (b % 2 == 0) {
            for (int n : {0, 3, 7}) {
                canvas.Note(b * bar, MidiToHertz(root + 24 + n), beat * 0.5, kSaw, 0.07, 0.01, 0.3, 0.35);
            }
        }
    }
    // The strings: a held semitone clash over each four bars, trembling in sixteenths.
    for (int section = 1; section < 9; ++section) {
        const int top = roots[section] + 31;  // a fifth above the root, two octaves up
        for (int n : {top, top + 1}) {
            const double at = section * 4 * bar;
            const std::size_t sixteenths = 16 * 4;
            for (std::size_t i = 0; i < sixteenths; ++i) {
                canvas.Note(at + static_cast<double>(i) * eighth / 2.0, MidiToHertz(n), eighth / 2.0, kPad, 0.035,
                            0.01, 0.03);
            }
        }
    }
    return canvas.Take();
}

// What the battle loop grows into when the zombies close in or the car starts, played over it
// in step: toms driving in sixteenths, a snare roll into every fourth bar, a bright arpeggio
// of the chord with its flat second, and a high line an octave over the strings.
Buffer BattleRise(Rng& rng) {
    Canvas canvas;
    const double bar = kLoopSeconds / kBattleBars;
    const double beat = bar / 4.0;
    const double sixteenth = beat / 4.0;
    const int arpeggio[8] = {0, 7, 12, 13, 12, 7, 3, 7};
    for (int b = 0; b < kBattleBars; ++b) {
        const int root = kBattleRoots[b / 4];
        for (int n = 0; n < 16; ++n) {
            const double at = b * bar + n * sixteenth;
            const bool accent = n % 4 == 0 || n % 4 == 3;
            canvas.Drum(at, accent ? 220.0 : 180.0, accent ? 90.0 : 75.0, 0.07, accent ? 0.55 : 0.3);
            canvas.Note(at, MidiToHertz(root + 36 + arpeggio[n % 8]), sixteenth * 0.6, kSaw, n % 2 ? 0.05 : 0.07, 0.002,
                        0.03, 0.08);
        }
        if (b % 4 == 3) {
            for (int n = 0; n < 8; ++n) canvas.Hit(rng, b * bar + 3 * beat + n * sixteenth / 2, 500.0, 6000.0, 0.05, 0.35);
        }
        canvas.Hit(rng, b * bar, 2000.0, 9000.0, 0.4, 0.35);  // a crash on every downbeat
    }
    for (int section = 0; section < 9; ++section) {
        const int top = kBattleRoots[section] + 43;  // a fifth over the root, three octaves up
        canvas.Note(section * 4 * bar, MidiToHertz(top), 4 * bar - 0.4, kPad, 0.09, 0.6, 0.4);
        canvas.Note(section * 4 * bar + 2 * bar, MidiToHertz(top + 1), 2 * bar - 0.4, kPad, 0.06, 0.8, 0.4);
    }
    return canvas.Take();
}

}  // namespace synth::recipes
