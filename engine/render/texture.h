// engine/render/texture.h — an RGBA image in memory (loaded from a PNG resource or made in
// code), uploaded by a renderer when first drawn; or a render target, which a camera draws
// into on the renderer's side and which has no pixels here (RenderWorld::RenderTexture).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;

struct Texture {
    int width = 0, height = 0;
    int channels = 4;             // 4: RGBA; 1: a coverage mask (glyphs)
    // Rows from the top. A PNG's are read when first wanted (LoadPixels, which a renderer
    // calls before it uploads): a headless run, which draws nothing, never decodes them.
    mutable std::vector<uint8_t> pixels;
    bool smooth = true;
    // Drawn into by a camera; width and height are the size the camera asked for. Its rows
    // run from the bottom, as GL draws them.
    bool renderTarget = false;
    std::string name;
    // Renderers tell textures apart by serial and upload again when the version moves on.
    uint64_t serial = NextSerial();
    uint64_t version = 1;
    void Touch() { ++version; }
    // Reads the pixels of a PNG not read yet; throws AssetError naming the file when it does
    // not decode. Does nothing for a texture made in code or read already.
    void LoadPixels() const;
    mutable std::filesystem::path unreadFile;  // the PNG whose pixels are still to be read
    static uint64_t NextSerial();
};

using TexturePtr = std::shared_ptr<Texture>;

// A PNG by resource path ("SpriteAtlases/Gun"), cached; nullptr when missing; a file that is
// not a PNG throws AssetError naming it. Its size is known at once, its pixels when first
// wanted (Texture::LoadPixels).
TexturePtr LoadTexture(const Assets& assets, std::string_view path);
// A 1 x 1 white texture, for solid quads.
TexturePtr WhiteTexture();

// Writes RGBA pixels (rows from the top) as PNG; false when the file cannot be written in
// full, with the reason in `problem` when one is given.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* problem = nullptr);

}  // namespace engine
