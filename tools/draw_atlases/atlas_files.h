// The files of an atlas on disk, <Atlas>.png and <Atlas>.json, and checking them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "atlas_image.h"

namespace atlas {

// Writes both files; throws std::runtime_error when a file cannot be written.
void WriteAtlasFiles(const std::filesystem::path& dir, const AtlasImage& image);

// Compares the files in dir with an atlas drawn in memory: the index must hold exactly the
// same sprites, rectangles and borders, the image must decode at the index's size, and each
// sprite's pixels must match the drawing (within rounding). One line per problem found.
std::vector<std::string> VerifyAtlasFiles(const std::filesystem::path& dir, const AtlasImage& expected);

// Checks that every sprite a list names is in dir's atlas indexes. The list is Markdown:
// "## <Atlas>" headings, each followed by lines "- `<Sprite>` ...", as the configuration
// tables' generator writes it.
std::vector<std::string> VerifyRequiredSprites(const std::filesystem::path& list, const std::filesystem::path& dir);

}  // namespace atlas
