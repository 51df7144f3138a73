/*
 * PackPowerOfTwo lists the possible image sizes from the smallest area up and hands each to
 * PackSkyline under several placing orders, keeping the first result that fits. PackSkyline places
 * one rectangle at a time and never moves it again, so the order decides whether a tight size
 * succeeds. Its only state is the skyline, a list of segments that records how far down each
 * stretch of the width is filled. Rows count downwards from 0 at the top of the image.
 */
#include "packer.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace atlas {
namespace {

// Segments stay sorted by x and cover the whole width without gaps or overlaps; the search and the
// update in PackSkyline both depend on that.
struct Segment {
    int x = 0;
    int width = 0;
    int top = 0;  // the first free row above which this stretch is filled
};

// A key per order; ties fall back to height, width, then the given order (stable sort).
long OrderKey(Size s, PackOrder order) {
    // Given 10x40 and 30x20, TallestFirst places the 10x40 first (40 over 20), while LargestFirst
    // places the 30x20 first (600 over 400).
    switch (order) {
        case PackOrder::TallestFirst: return s.height;
        case PackOrder::LargestFirst: return static_cast<long>(s.width) * s.height;
        case PackOrder::WidestFirst: return s.width;
        case PackOrder::LongestSideFirst: return std::max(s.width, s.height);
    }
    return 0;
}

}  // namespace

std::optional<std::vector<Point>> PackSkyline(const std::vector<Size>& sizes, int width, int height,
                                              PackOrder packOrder) {
    // Indices are sorted instead of the sizes, so each position can be stored under the index the
    // caller used.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const long ka = OrderKey(sizes[a], packOrder);
        const long kb = OrderKey(sizes[b], packOrder);
        if (ka != kb) return ka > kb;
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });

    std::vector<Segment> skyline{{0, width, 0}};
    std::vector<Point> positions(sizes.size());
    for (std::size_t index : order) {
        const Size size = sizes[index];
        if (size.width > width || size.height > height) return std::nullopt;
        // One more than any row a fitting rectangle can start on, so a value still above height
        // after the search means that no place was found.
        int bestTop = height + 1;
        int bestX = 0;
        std::size_t bestSegment = 0;
        for (std::size_t s = 0; s < skyline.size(); ++s) {
            const int x = skyline[s].x;
            // Segments run left to right, so once one start is too far right, the later ones are
            // as well.
            if (x + size.width > width) break;
            // The rectangle rests on the highest segment under its width.
            int top = 0;
            int covered = 0;
            // With tops of 20 over x 0 to 30 and 50 over x 30 to 100, a rectangle 40 wide at x 0
            // spans both and rests at 50. The free rows 20 to 49 beside the taller segment are
            // then given up.
            for (std::size_t t = s; t < skyline.size() && covered < size.width; ++t) {
                top = std::max(top, skyline[t].top);
                covered = skyline[t].x + skyline[t].width - x;
            }
            if (top + size.height > height) continue;
            // The strict comparison keeps the leftmost of equally high places.
            if (top < bestTop) {
                bestTop = top;
                bestX = x;
                bestSegment = s;
            }
        }
        if (bestTop > height) return std::nullopt;
        positions[index] = {bestX, bestTop};

        // Raise the skyline under the new rectangle.
        const int right = bestX + size.width;
        std::vector<Segment> next(skyline.begin(), skyline.begin() + static_cast<long>(bestSegment));
        next.push_back({bestX, size.width, bestTop + size.height});
        for (std::size_t t = bestSegment; t < skyline.size(); ++t) {
            const Segment& seg = skyline[t];
            const int segRight = seg.x + seg.width;
            // Segments wholly under the rectangle vanish, and one that sticks out keeps its right
            // part. In the example above, the segment from 30 to 100 becomes 40 to 100, still with
            // top 50.
            if (segRight <= right) continue;
            const int start = std::max(seg.x, right);
            next.push_back({start, segRight - start, seg.top});
        }
        // Merge neighbours of equal height so later searches stay short.
        skyline.clear();
        for (const Segment& seg : next) {
            if (!skyline.empty() && skyline.back().top == seg.top)
                skyline.back().width += seg.width;
            else
                skyline.push_back(seg);
        }
    }
    return positions;
}

Packing PackPowerOfTwo(const std::vector<Size>& sizes) {
    std::vector<Size> candidates;
    // Sides of 32, 64 and so on up to 2048 give 7 choices each way, 49 candidates in all.
    for (int w = 32; w <= kMaxAtlasSide; w *= 2)
        for (int h = 32; h <= kMaxAtlasSide; h *= 2) candidates.push_back({w, h});
    std::stable_sort(candidates.begin(), candidates.end(), [](Size a, Size b) {
        const long areaA = static_cast<long>(a.width) * a.height;
        const long areaB = static_cast<long>(b.width) * b.height;
        // Among areas of 32768, 256x128 comes first, then 128x256, then 512x64, whose sides differ
        // more.
        if (areaA != areaB) return areaA < areaB;
        const int skewA = std::abs(a.width - a.height);
        const int skewB = std::abs(b.width - b.height);
        if (skewA != skewB) return skewA < skewB;
        return a.width > b.width;  // wide rather than tall
    });
    long needed = 0;
    for (Size s : sizes) needed += static_cast<long>(s.width) * s.height;
    for (Size candidate : candidates) {
        // The summed area is a lower bound, so smaller candidates can be skipped without trying to
        // pack them. An empty list needs 0 and gets the first candidate, 32x32, with no positions.
        if (static_cast<long>(candidate.width) * candidate.height < needed) continue;
        for (PackOrder order : {PackOrder::TallestFirst, PackOrder::LargestFirst, PackOrder::WidestFirst,
                                 PackOrder::LongestSideFirst})
            if (auto positions = PackSkyline(sizes, candidate.width, candidate.height, order))
                return {candidate.width, candidate.height, std::move(*positions)};
    }
    throw std::runtime_error("the sprites do not fit in " + std::to_string(kMaxAtlasSide) + "x" +
                             std::to_string(kMaxAtlasSide));
}

}  // namespace atlas
