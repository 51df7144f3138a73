/*
 * Loads textures from image files in two steps and writes pictures as PNG. LoadTexture reads only
 * the size and shares one Texture per asset root and path; LoadPixels decodes the file when the
 * pixels are wanted.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/res/assets.h"

namespace engine {

uint64_t Texture::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

TexturePtr LoadTexture(const Assets& assets, std::string_view path) {
    static std::mutex mutex;
    static std::map<std::string, TexturePtr, std::less<>> cache;
    // Held through the file check too, so two threads asking for one path get the same texture.
    std::lock_guard lock(mutex);
    const std::string key = assets.Root().string() + "|" + std::string(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = assets.Locate(path, {".png", ""});
    // A miss is not cached, so a file that appears later can still be found.
    if (!file) return nullptr;
    int w = 0, h = 0, n = 0;
    if (!stbi_info(file->c_str(), &w, &h, &n) || w <= 0 || h <= 0)
        throw AssetError(file->string() + ": not a readable image (" + stbi_failure_reason() + ")");
    auto texture = std::make_shared<Texture>();
    texture->width = w;
    texture->height = h;
    texture->name = std::string(path);
    texture->unreadFile = *file;
    cache.emplace(key, texture);
    return texture;
}

// unreadFile marks pixels still to be read. It is cleared only after success, so a failed read is
// tried again on the next call.
void Texture::LoadPixels() const {
    if (unreadFile.empty()) return;
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(unreadFile.c_str(), &w, &h, &n, 4);
    if (!data) throw AssetError(unreadFile.string() + ": not a readable image (" + stbi_failure_reason() + ")");
    if (w != width || h != height) {
        stbi_image_free(data);
        throw AssetError(unreadFile.string() + ": the image changed size while the game ran");
    }
    // Four channels were asked for, whatever the file has: a 2 x 3 image gives 24 bytes.
    pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    unreadFile.clear();
}

TexturePtr WhiteTexture() {
    static TexturePtr white = [] {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 1;
        // The pixels are set here and unreadFile stays empty, so LoadPixels returns at once.
        t->pixels = {255, 255, 255, 255};
        t->name = "white";
        t->smooth = false;
        return t;
    }();
    return white;
}

// rgba must hold width * height * 4 bytes, rows packed without padding.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* problem) {
    auto fail = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    // Encoded in memory first: stb's own file writer never looks at whether the bytes reached
    // the disk, so a full disk would pass for a written picture.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        return fail("the picture could not be encoded");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return fail(std::strerror(errno));
    // The flush brings out write errors that buffering would hide until the close.
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    // Saved now, since fclose may change errno; it is reported if the write failed, the newer
    // value if only the close did.
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) return fail(std::strerror(written ? errno : writeError));
    return true;
}

}  // namespace engine
