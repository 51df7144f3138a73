/*
 * Loads sprite atlases from a JSON index and its image, and keeps them by name for the whole
 * process. Lookup splits "Atlas/Name", Find returns the stored atlas or loads and adds it, and Get
 * picks the sprite. One mutex guards the shared map; sprites hold the atlas texture themselves, so
 * they outlive a Clear.
 */
#include "engine/ui/sprite_atlas.h"

#include "engine/res/assets.h"

namespace engine {

SpritePtr SpriteAtlas::Get(std::string_view spriteName) const {
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const Assets& assets, std::string_view path) {
    auto index = assets.LoadJson(path);
    if (!index) return nullptr;
    const std::string file = assets.Locate(path, {".json"})->string();
    auto atlas = std::make_shared<SpriteAtlas>();
    const size_t slash = path.rfind('/');
    // "SpriteAtlases/Gun" gives "Gun"; a path without a slash is the name itself.
    atlas->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    try {
        const std::string image = index->at("image").get<std::string>();
        // Refuses folders and "..", since the image is looked for in the index's own folder.
        if (image.find('/') != std::string::npos || image.find("..") != std::string::npos)
            throw AssetError(file + ": \"image\" must name a file beside the index");
        // Keeps the trailing slash, so the image name can be appended directly.
        const std::string folder = slash == std::string_view::npos ? "" : std::string(path.substr(0, slash + 1));
        atlas->texture = LoadTexture(assets, folder + image);
        if (!atlas->texture) throw AssetError(file + ": the image '" + image + "' is missing");
        // Measured from the loaded image; the index's "width" and "height" are not read.
        const float w = static_cast<float>(atlas->texture->width), h = static_cast<float>(atlas->texture->height);
        for (auto& entry : index->at("sprites")) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = entry.at("name").get<std::string>();
            const float x = entry.at("x").get<float>(), y = entry.at("y").get<float>();
            const float sw = entry.at("w").get<float>(), sh = entry.at("h").get<float>();
            // Touching the far edge is allowed: x 768 with w 256 fits an image 1024 wide.
            if (x < 0 || y < 0 || sw <= 0 || sh <= 0 || x + sw > w || y + sh > h)
                throw AssetError(file + ": sprite '" + sprite->name + "' lies outside the image");
            sprite->texture = atlas->texture;
            sprite->size = {sw, sh};
            // In an image 1024 wide, x 256 and w 256 give u from 0.25 to 0.5.
            sprite->uvMin = {x / w, y / h};
            sprite->uvMax = {(x + sw) / w, (y + sh) / h};
            if (entry.contains("border")) {
                auto b = entry["border"];
                // Left, bottom, right, top; a list with fewer than four numbers throws and ends up
                // in the catch below.
                sprite->border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
            }
            // emplace leaves an existing entry alone and reports false, which exposes a repeated
            // name.
            if (!atlas->sprites.emplace(sprite->name, sprite).second)
                throw AssetError(file + ": sprite '" + sprite->name + "' is named twice");
        }
    } catch (const nlohmann::json::exception& e) {
        // A missing key or a value of the wrong type becomes an AssetError that names the file.
        throw AssetError(file + ": " + e.what());
    }
    return atlas;
}

}  // namespace engine

#include <mutex>

namespace engine {
namespace {

std::mutex atlasMutex;
std::map<std::string, SpriteAtlasPtr, std::less<>> loadedAtlases;

}  // namespace

SpriteAtlasPtr SpriteAtlases::Find(std::string_view name) {
    {
        // The lock ends with this block: Add below takes the same mutex, which is not recursive,
        // so holding it would deadlock.
        std::lock_guard lock(atlasMutex);
        if (auto it = loadedAtlases.find(name); it != loadedAtlases.end()) return it->second;
    }
    const Assets* assets = Assets::Current();
    if (!assets) return nullptr;
    SpriteAtlasPtr atlas = SpriteAtlas::Load(*assets, "SpriteAtlases/" + std::string(name));
    // A missing atlas is not remembered, so the next request tries to load it again.
    if (atlas) Add(std::string(name), atlas);
    return atlas;
}

void SpriteAtlases::Add(const std::string& name, SpriteAtlasPtr atlas) {
    std::lock_guard lock(atlasMutex);
    // Replaces an atlas of the same name; holders of the old one keep it alive through their
    // pointers.
    loadedAtlases[name] = std::move(atlas);
}

bool SpriteAtlases::IsLoaded(std::string_view name) {
    std::lock_guard lock(atlasMutex);
    return loadedAtlases.find(name) != loadedAtlases.end();
}

void SpriteAtlases::Clear() {
    std::lock_guard lock(atlasMutex);
    loadedAtlases.clear();
}

SpritePtr SpriteAtlases::Lookup(std::string_view atlasAndName) {
    // Splits at the first slash, so "A/B/C" means sprite "B/C" in atlas "A".
    const size_t slash = atlasAndName.find('/');
    if (slash == std::string_view::npos) return nullptr;
    SpriteAtlasPtr atlas = Find(atlasAndName.substr(0, slash));
    return atlas ? atlas->Get(atlasAndName.substr(slash + 1)) : nullptr;
}

}  // namespace engine
