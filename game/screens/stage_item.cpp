/*
 * Turns one mission row into a tile of the stage map and starts its level when clicked.
 * OnCreateItem looks the controls up once, then OnSetData passes each bound row to SetData, which
 * redraws the tile from the row and PlayerSystem's progress. The levelID stored there is what
 * OnMissionClick later plays, so a recycled tile starts the level it was last bound to.
 */
#include "game/screens/stage_item.h"

#include <string>
#include <string_view>

#include "engine/res/scene_manager.h"
#include "game/core/mdebug.h"
#include "game/core/player_system.h"
#include "game/ui/find_control.h"

namespace game {
namespace {

// The empty name takes the grey material off again, which matters when a tile that showed a locked
// level is reused for a reached one.
void SetGray(const engine::Ref<engine::Image>& image, bool gray) {
    if (engine::Image* i = image.Get()) i->material = gray ? StageItem::GrayMaterial : "";
}

}  // namespace

void StageItem::OnCreateItem() {
    engine::SceneObject& self = Object();
    frame = FindControl<engine::Image>(self, "Frame", ClassName);
    line = FindControl<engine::Image>(self, "Line", ClassName);
    title = FindControl<engine::Text>(self, "Title", ClassName);
    coin = FindControl<engine::Text>(self, "Coin/Text", ClassName);
    description = FindControl<engine::Text>(self, "Description", ClassName);
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::SceneObject* star = self.Find("Stars/" + std::to_string(i));
        if (!star) MDebug::LogError("StageItem: no 'Stars/" + std::to_string(i) + "' in the tile's template");
        // A star missing from the template is stored as an empty reference, so the array keeps its
        // positions and SetData skips the gap.
        stars[i] = engine::Ref<engine::SceneObject>(star);
    }
    badge = FindControl<engine::Image>(self, "Badge", ClassName);
    lockIcon = engine::Ref<engine::SceneObject>(self.Find("Lock"));
    if (!lockIcon) MDebug::LogError("StageItem: no 'Lock' in the tile's template");
    if (auto* button = FindControl<engine::Button>(self, "MissionButton", ClassName).Get())
        button->onClick.AddListener(*this, [this] { OnMissionClick(); });
}

void StageItem::OnSetData(const GridItem& data) {
    if (auto row = data.As<MissionReference>()) SetData(*row);
}

void StageItem::SetData(const MissionReference& reference) {
    levelID = reference.LevelID;
    Object().SetName(std::to_string(levelID));
    if (engine::Text* t = title.Get()) t->SetText(std::to_string(levelID));
    if (engine::Text* c = coin.Get()) c->SetText(std::to_string(reference.StarsGoldReward));
    // The furthest level reached is itself open: with CurrentMaxLevel 5, level 5 can be played and
    // level 6 is locked.
    const bool locked = PlayerSystem::CurrentMaxLevel < levelID;
    SetGray(frame, locked);
    SetGray(line, locked);
    SetGray(badge, locked);
    if (engine::SceneObject* lock = lockIcon.Get()) lock->SetActive(locked);
    const int s = PlayerSystem::GetStars(levelID);
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::SceneObject* star = stars[i].Get();
        if (!star) continue;
        const int k = static_cast<int>(i);
        // Centres the s won stars around zero. Three stars stand at -60, 0 and 60, two at -30 and
        // 30, and one at 0.
        star->GetTransform().SetLocalPosition({StarHalfSpacing * static_cast<float>(2 * k - s + 1), 0, 0});
        star->SetActive(k < s);
    }
    if (engine::Text* d = description.Get()) d->SetText(reference.MissionDescription);
}

void StageItem::OnMissionClick() {
    // Locking greys the tile but leaves its button enabled, so the click itself has to be refused
    // here.
    if (PlayerSystem::CurrentMaxLevel < levelID) return;
    // Set before the event and the load, so that listeners and the new scene find the chosen level
    // in place.
    PlayerSystem::CurrentLevel = levelID;
    PlayerSystem::OnRefreshMission(levelID);
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        MDebug::LogError("StageItem: no scene manager to load level " + std::to_string(levelID));
        return;
    }
    scenes->LoadScene(std::to_string(levelID));
}

}  // namespace game
