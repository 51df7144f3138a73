// tools/draw_atlases/app_icon.h — the game's desktop icon: drawn at each size a desktop
// asks for, written into a hicolor icon theme folder and checked against a fresh drawing.
// Not an atlas sprite: each size is its own PNG, drawn for that size (the smallest ones
// leave out what would only blur), so no size is a scaled copy of another.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace atlas {

// The square sizes, in pixels, that desktops and software centres look for; 192 and 512 are
// also the ones a phone's home screen takes from the browser build's web app manifest.
inline constexpr std::array<int, 8> kAppIconSizes{16, 32, 48, 64, 128, 192, 256, 512};

// The icon at size x size pixels, 8-bit RGBA with straight alpha.
std::vector<std::uint8_t> DrawAppIcon(int size);

// Where one size lives under a hicolor theme folder: <size>x<size>/apps/<name>.png.
std::filesystem::path AppIconPath(const std::filesystem::path& themeDir, int size, const std::string& name);

// Writes every size; throws std::runtime_error naming a file that cannot be written.
void WriteAppIcons(const std::filesystem::path& themeDir, const std::string& name);

// One line per size that is missing, does not decode, has another size or differs from its
// drawing; nothing when all match.
std::vector<std::string> VerifyAppIcons(const std::filesystem::path& themeDir, const std::string& name);

}  // namespace atlas
