// The JSON index beside each atlas image, as the UI toolkit reads it:
// {"image": "Gun.png", "width": W, "height": H,
//  "sprites": [{"name": "Frame", "x": 0, "y": 0, "w": 128, "h": 128, "border": [l, b, r, t]}, ...]}
// x and y count from the image's top-left; "border" appears only on nine-slice sprites.
#pragma once

#include <string>
#include <vector>

#include "atlas_image.h"

namespace atlas {

std::string IndexJson(const AtlasImage& image);

struct AtlasIndex {
    std::string image;
    int width = 0;
    int height = 0;
    std::vector<SpriteRect> sprites;
};

// Reads an index; malformed content is reported in problems (one line each) and skipped.
AtlasIndex ReadIndex(const std::string& json, std::vector<std::string>& problems);

}  // namespace atlas
