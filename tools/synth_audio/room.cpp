#include "room.h"

namespace synth {
namespace {

// Mutually prime delays (samples at 44.1 kHz), so the echoes never pile up into a pitch.
constexpr std::size_t kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t kAllpassDelays[] = {556, 441, 341, 225};
constexpr double kInputGain = 0.015;
constexpr double kAllpassFeedback = 0.5;

}  // namespace

Room::Room(double size, double highDamping) : feedback(0.7 + 0.28 * size), damping(0.4 * highDamping) {
    for (std::size_t delay : kCombDelays) {
        combs.push_back(Comb{std::vector<double>(delay, 0.0)});
    }
    for (std::size_t delay : kAllpassDelays) {
        allpasses.push_back(Allpass{std::vector<double>(delay, 0.0)});
    }
}

double Room::Process(double x) {
    const double input = x * kInputGain;
    double sum = 0.0;
    for (Comb& comb : combs) {
        const double delayed = comb.line[comb.position];
        comb.lowpassed = delayed * (1.0 - damping) + comb.lowpassed * damping;
        comb.line[comb.position] = input + comb.lowpassed * feedback;
        comb.position = (comb.position + 1) % comb.line.size();
        sum += delayed;
    }
    for (Allpass& allpass : allpasses) {
        const double delayed = allpass.line[allpass.position];
        allpass.line[allpass.position] = sum + delayed * kAllpassFeedback;
        allpass.position = (allpass.position + 1) % allpass.line.size();
        sum = delayed - sum;
    }
    return sum;
}

void AddRoom(Buffer& buffer, double size, double damping, double wet, double tailSeconds) {
    const std::size_t tail = SampleCount(tailSeconds);
    buffer.resize(buffer.size() + tail, 0.0);
    Room room(size, damping);
    for (double& sample : buffer) {
        sample += wet * room.Process(sample);
    }
    // The room would ring on for a second or more; it fades out over the tail it was given.
    if (tail > 0) {
        FadeTail(buffer, static_cast<double>(tail) / static_cast<double>(buffer.size()));
    }
}

}  // namespace synth
