// A small reverberant space (parallel damped combs into allpasses, the classic Schroeder
// layout) that gives shots and blasts the echo of the houses along the road.
#pragma once

#include <cstddef>
#include <vector>

#include "sample_buffer.h"

namespace synth {

class Room {
public:
    // size in [0, 1]: how long the tail rings; highDamping in [0, 1]: how fast its highs die.
    Room(double size, double highDamping);
    // The reverberated part only.
    double Process(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t position = 0;
        double lowpassed = 0.0;
    };
    struct Allpass {
        std::vector<double> line;
        std::size_t position = 0;
    };

    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    double feedback;
    double damping;
};

// Mixes `wet` of a room's response into the buffer after growing it by `tailSeconds`, over
// which the echo fades out. With no tail the room rings up to the buffer's end.
void AddRoom(Buffer& buffer, double size, double damping, double wet, double tailSeconds = 0.0);

}  // namespace synth
