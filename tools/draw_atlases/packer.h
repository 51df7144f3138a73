// Places rectangles in the smallest power-of-two image that holds them all.
#pragma once

#include <optional>
#include <vector>

namespace atlas {

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

struct Packing {
    int width = 0;
    int height = 0;
    std::vector<Point> positions;  // top-left corners, one per size, in the order given
};

inline constexpr int kMaxAtlasSide = 2048;

// The order rectangles are placed in; each suits a different mix of shapes.
enum class PackOrder { TallestFirst, LargestFirst, WidestFirst, LongestSideFirst };

// Skyline bottom-left packing into a width x height area; nothing when they do not fit.
std::optional<std::vector<Point>> PackSkyline(const std::vector<Size>& sizes, int width, int height,
                                              PackOrder order = PackOrder::TallestFirst);

// Tries power-of-two sizes from the smallest area up (squarer first), each with every
// placing order; throws
// std::runtime_error when even kMaxAtlasSide squared is too small.
Packing PackPowerOfTwo(const std::vector<Size>& sizes);

}  // namespace atlas
