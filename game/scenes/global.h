// game/scenes/global.h — the sprite atlases every screen shares, and the operations that put
// an atlas sprite on an image. Also two small helpers of the title scene's era: the in-front
// test and the daily-mission draw.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite_atlas.h"
#include "game/config/daily_mission_reference.h"

namespace engine {
class Image;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Global final : public engine::Component {
public:
    // Empty until someone asks for it, and again once it is destroyed.
    static inline engine::Ref<Global> Instance;
    // Atlas name → atlas, loaded by InitSpritePacker.
    static inline std::map<std::string, engine::SpriteAtlasPtr, std::less<>> spriteAtlases;
    static inline std::vector<engine::SpritePtr> sprites;

    // The six atlases, in the order the screens need them.
    static constexpr const char* AtlasNames[] = {"Gun", "Shadow", "Stage", "Common", "Store", "Main"};

    static Global* GetInstance();
    // Loads the six atlases ("SpriteAtlases/" + name); once per process.
    static void InitSpritePacker();
    // Loads one atlas under its name. A name loaded already is an error and keeps the first.
    static void AddSpritePacker(const std::string& atlas);

    // Puts the sprite `name` of the loaded atlas `atlas` on the image; with nativeSize the image
    // takes half the sprite's pixel size. An atlas that is not loaded is an error in the log and
    // leaves the image as it was; a name the atlas lacks leaves the image without a sprite.
    static void SetSprite(engine::Image& image, std::string_view atlas, std::string_view name, bool nativeSize = false);
    static void SetSprite(engine::Image& image, const engine::SpriteAtlas& atlas, std::string_view name,
                          bool nativeSize = false);
    static void SetSprite(engine::SpriteRenderer& renderer, std::string_view atlas, std::string_view name);

    // True when `target` is in front of `self` within 45 degrees (the angle goes to the log).
    static bool CheckTargetDirection(const engine::Transform& self, const engine::Transform& target);
    // The daily-mission draw: `count` times, a random position other than the first is taken out.
    static std::vector<int> RandomMums(const std::vector<DailyMissionReferencePtr>& dailyMissions, int count);

    // Forgets the loaded atlases, as a fresh process would start (tests).
    static void ResetForTests();

protected:
    void OnCreated() override;
};

}  // namespace game
