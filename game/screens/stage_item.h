// game/screens/stage_item.h — one tile of the stage map: the level's number, the coins of its
// three-star row, its description and the stars won on it so far, centred 60 apart. A level
// beyond CurrentMaxLevel is drawn grey with its lock shown, and its tile takes no play; a
// click on a reached level makes it the current level, raises OnRefreshMission and loads the
// level's scene (named by its number).
//
// Template "Prefabs/UI/StageItem"; its data is a MissionReference (the level's 3-star row).
// Every binding recomputes the tile from the row and the saved stars, so a recycled tile
// never shows another level's state.
#pragma once

#include <array>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/mission_reference.h"
#include "game/ui/item_render.h"

namespace game {

class StageItem final : public ItemRender {
public:
    // Named in the log when its template lacks a control.
    static constexpr const char* ClassName = "StageItem";
    static constexpr const char* GrayMaterial = "Materials/Gray";
    // Half the distance between two stars of a tile.
    static constexpr float StarHalfSpacing = 30;

    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Image> line;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> coin;
    engine::Ref<engine::Text> description;
    std::array<engine::Ref<engine::SceneObject>, 3> stars;
    int levelID = 0;
    // The number's badge and the lock: grey and shown on a level not reached yet.
    engine::Ref<engine::Image> badge;
    engine::Ref<engine::SceneObject> lockIcon;

    void OnCreateItem() override;
    void SetData(const MissionReference& reference);
    void OnMissionClick();

protected:
    void OnSetData(const GridItem& data) override;
};

}  // namespace game
