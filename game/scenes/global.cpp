/*
 * Keeps loaded sprite atlases in one static map and puts their sprites on images and renderers by
 * name. InitSpritePacker or AddSpritePacker has to fill the map before the lookups by atlas name
 * can succeed. The direction test and the mission draw do not use the atlases; the draw needs a
 * running world for its random numbers.
 */
#include "game/scenes/global.h"

#include <cmath>
#include <stdexcept>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"
#include "engine/res/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/mdebug.h"
#include "game/core/survivor_singleton.h"

namespace game {

Global* Global::GetInstance() { return GetOrCreateSurvivor(Instance, "Global"); }

void Global::OnCreated() { Instance = engine::Ref<Global>(this); }

void Global::ResetForTests() { spriteAtlases.clear(); }

void Global::InitSpritePacker() {
    // A second call reloads nothing: each name is found in the map, logged as an error and
    // skipped.
    for (const char* name : AtlasNames) AddSpritePacker(name);
}

void Global::AddSpritePacker(const std::string& atlas) {
    if (spriteAtlases.count(atlas)) {
        MDebug::LogError("AddSpritePacker: the atlas '" + atlas + "' is loaded already");
        return;
    }
    const engine::Assets* assets = engine::Assets::Current();
    engine::SpriteAtlasPtr loaded = assets ? engine::SpriteAtlas::Load(*assets, "SpriteAtlases/" + atlas) : nullptr;
    // Unlike a duplicate, a missing atlas throws, and so does a call made while there is no
    // current Assets. Nothing has been added to either collection by then.
    if (!loaded) throw engine::AssetError("SpriteAtlases/" + atlas + ": the sprite atlas is missing");
    spriteAtlases.emplace(atlas, loaded);
    // Templates name sprites "Atlas/Name": they find the same atlas.
    engine::SpriteAtlases::Add(atlas, loaded);
}

void Global::SetSprite(engine::Image& image, std::string_view atlas, std::string_view name, bool nativeSize) {
    // The map's std::less<> allows a lookup by string_view without building a std::string.
    auto it = spriteAtlases.find(atlas);
    if (it == spriteAtlases.end()) {
        MDebug::LogError("SetSprite: no atlas named '" + std::string(atlas) + "' is loaded");
        return;
    }
    SetSprite(image, *it->second, name, nativeSize);
}

void Global::SetSprite(engine::Image& image, const engine::SpriteAtlas& atlas, std::string_view name, bool nativeSize) {
    // The sprite is now set directly, so a name left from before is cleared and cannot disagree
    // with it.
    image.spriteName.clear();
    image.SetSprite(atlas.Get(name));
    if (nativeSize && image.GetSprite()) {
        image.SetNativeSize();
        // A sprite whose native size is 200 by 100 ends up as 100 by 50. If the name was not found
        // there is no sprite, and the size stays as it was.
        if (auto* rect = image.GetComponent<engine::RectTransform>()) rect->SetSizeDelta(rect->SizeDelta() * 0.5f);
    }
}

void Global::SetSprite(engine::SpriteRenderer& renderer, std::string_view atlas, std::string_view name) {
    auto it = spriteAtlases.find(atlas);
    if (it == spriteAtlases.end()) {
        MDebug::LogError("SetSprite: no atlas named '" + std::string(atlas) + "' is loaded");
        return;
    }
    renderer.sprite = it->second->Get(name);
}

bool Global::CheckTargetDirection(const engine::Transform& self, const engine::Transform& target) {
    const glm::vec3 forward = self.Forward();
    const glm::vec3 toTarget = target.Position() - self.Position();
    const float length = glm::length(toTarget);
    // Two objects at the same spot have no direction between them, and dividing by the length
    // would give invalid numbers, so the answer is false.
    if (length < 1e-6f) return false;
    const glm::vec3 direction = toTarget / length;
    // Rounding can push the dot product slightly past 1, for which acos returns NaN.
    const float cosine = glm::clamp(glm::dot(forward, direction), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    MDebug::Log("CheckTargetDirection angle: " + std::to_string(angle));
    return angle <= 45.0f && cosine > 0;
}

std::vector<int> Global::RandomMums(const std::vector<DailyMissionReferencePtr>& dailyMissions, int count) {
    std::vector<int> ids;
    for (auto& m : dailyMissions) ids.push_back(m->ID);
    // The world's generator is the game's only one: a seed given on the command line repeats it.
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("RandomMums: daily missions are drawn with the world's generator; no world is running");
    engine::Random& random = world->GetRandom();
    // Range leaves out its upper bound, so the index runs from 1 to the last element. With ids 4,
    // 5, 6, 7 and a count of 2, two of the last three are removed and 4 always stays. A large
    // count stops at one id, and an empty list stays empty.
    for (int i = 0; i < count && ids.size() > 1; ++i) ids.erase(ids.begin() + random.Range(1, static_cast<int>(ids.size())));
    return ids;
}

}  // namespace game
