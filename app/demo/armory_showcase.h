// app/demo/armory_showcase.h — the armory and its upgrade tutorial without the menu or a
// battle: a director on the scene's Canvas that loads the game's tables and atlases, stages a
// save of its own (a few owned guns, one weapon whose fragments are complete, one still
// locked, some coins) and opens the panel its "openAtStart" names (./play --scene
// ArmoryShowcase, ArmoryGuideShowcase or ArmoryGuideShowcaseStart).
//
// The staged save is the file "armory-showcase.db" in the data folder, emptied each run and
// open only while the scene lasts, so the player's own progress is never touched.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/store/kv_store.h"

namespace app {

void RegisterArmoryShowcase();

class ArmoryShowcase final : public engine::Component {
public:
    // "StorePanel" (the armory) or "GuidePanel" (the tutorial on level 3, opened by the main
    // menu as a player meets it, at guideStep: 1 over the menu's armory button, 2 over the
    // armory's upgrade button).
    std::string openAtStart = "StorePanel";
    int guideStep = 2;
    int coin = 1260;
    int currentLevel = 4;
    // The level of the pistol, the equipped weapon of the staged save (10: the top level).
    int equippedLevel = 3;
    // A weapon chosen as a tap on its tile would choose it, after opening (0: the equipped one).
    int chooseWeaponID = 0;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void StageSave();
    void ChooseWeapon();
    std::unique_ptr<engine::KeyValueStore> store;
};

}  // namespace app
