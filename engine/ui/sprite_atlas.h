// engine/ui/sprite_atlas.h — sprite atlases: one PNG and a JSON index of named rectangles
// ("SpriteAtlases/Gun" → assets/SpriteAtlases/Gun.json and the image it names):
//   { "image": "Gun.png", "width": 1024, "height": 1024,
//     "sprites": [ { "name": "Icon_SMG2", "x": 0, "y": 0, "w": 256, "h": 128, "border": [l, b, r, t] } ] }
// x and y count from the image's top-left; a border marks the edges a sliced sprite keeps
// when stretched.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class Assets;


class SpriteAtlas {
public:
    std::string name;
    TexturePtr texture;

    // The sprite of that name, or nullptr.
    SpritePtr Get(std::string_view spriteName) const;
    size_t Count() const { return sprites.size(); }
    const std::map<std::string, SpritePtr, std::less<>>& All() const { return sprites; }

    // Loads an atlas by resource path; nullptr when there is none. A broken index or image
    // throws AssetError naming the file.
    static std::shared_ptr<SpriteAtlas> Load(const Assets& assets, std::string_view path);

private:
    std::map<std::string, SpritePtr, std::less<>> sprites;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace engine

namespace engine {

// The atlases loaded in this process, by name ("Gun", "Store"); a name asked for that is not
// loaded yet is loaded from "SpriteAtlases/<name>".
class SpriteAtlases {
public:
    static SpriteAtlasPtr Find(std::string_view name);
    static void Add(const std::string& name, SpriteAtlasPtr atlas);
    static bool IsLoaded(std::string_view name);
    static void Clear();
    // "Atlas/Name" → the sprite, or nullptr (an unknown atlas or sprite).
    static SpritePtr Lookup(std::string_view atlasAndName);
};

}  // namespace engine
