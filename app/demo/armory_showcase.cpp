#include "app/demo/armory_showcase.h"

#include <filesystem>

#include "app/runtime.h"
#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/scenes/global.h"
#include "game/screens/guide_panel.h"
#include "game/screens/main_panel.h"
#include "game/screens/store_panel.h"
#include "game/ui/ui_manager.h"

namespace app {

void RegisterArmoryShowcase() {
    engine::ComponentRegistry::Global()
        .Register<ArmoryShowcase>("ArmoryShowcase")
        .Field("openAtStart", &ArmoryShowcase::openAtStart)
        .Field("guideStep", &ArmoryShowcase::guideStep)
        .Field("coin", &ArmoryShowcase::coin)
        .Field("currentLevel", &ArmoryShowcase::currentLevel)
        .Field("equippedLevel", &ArmoryShowcase::equippedLevel)
        .Field("chooseWeaponID", &ArmoryShowcase::chooseWeaponID);
}

void ArmoryShowcase::OnCreated() {
    const std::string where = "Scenes/" + GetWorld().SceneName() + ": ArmoryShowcase's ";
    if (openAtStart != game::StorePanel::ClassName && openAtStart != game::GuidePanel::ClassName)
        throw engine::AssetError(where + "openAtStart is '" + openAtStart + "'; it opens \"StorePanel\" or \"GuidePanel\"");
    if (openAtStart == game::GuidePanel::ClassName && guideStep != 1 && guideStep != 2)
        throw engine::AssetError(where + "guideStep is " + std::to_string(guideStep) + "; the tutorial is shown at step 1 or 2");
    if (coin < 0) throw engine::AssetError(where + "coin is " + std::to_string(coin) + "; it must not be negative");
    // The tables and the shared atlases, once per process, before the first frame, so the
    // first picture has its sprites.
    game::Conf::InitConfSettings();
    game::Global::InitSpritePacker();
    if (!game::GlobalConfig::GetWeaponLevelReference(201, equippedLevel) || equippedLevel < 1)
        throw engine::AssetError(where + "equippedLevel is " + std::to_string(equippedLevel) + ", which the pistol does not have");
    if (chooseWeaponID != 0 && !game::GlobalConfig::GetWeaponReference(chooseWeaponID))
        throw engine::AssetError(where + "chooseWeaponID is " + std::to_string(chooseWeaponID) + ", which is not in the weapon table");
    StageSave();
    if (!Object().GetComponent<game::UIManager>()) Object().AddComponent<game::UIManager>();
}

void ArmoryShowcase::StageSave() {
    const Runtime* runtime = Runtime::Current();
    const std::filesystem::path folder = runtime ? runtime->DataDir() : std::filesystem::temp_directory_path();
    store = std::make_unique<engine::KeyValueStore>(folder / "armory-showcase.db");
    store->DeleteAll();
    using game::PlayerSystem;
    PlayerSystem::SetWeaponLevel(201, equippedLevel);  // the pistol, equipped
    PlayerSystem::SetWeaponLevel(203, 1);        // the SMG, owned
    PlayerSystem::SetWeaponFragment(202, 20);    // the revolver's fragments are complete
    PlayerSystem::SetWeaponFragment(204, 12);    // the sawn-off still needs 18 more
    PlayerSystem::SetEquippedWeaponID(201);
    PlayerSystem::Coin = 0;
    PlayerSystem::SetCoin(coin);
    PlayerSystem::CurrentLevel = openAtStart == game::GuidePanel::ClassName ? 3 : currentLevel;
    PlayerSystem::SetIsCompleteUpgradeGunGuide(openAtStart != game::GuidePanel::ClassName);
    PlayerSystem::SelectedWeaponID = 0;
}

void ArmoryShowcase::OnFirstFrame() {
    if (openAtStart == game::StorePanel::ClassName) {
        game::UIManager::ShowPanel<game::StorePanel>();
        if (chooseWeaponID != 0) Invoke(&ArmoryShowcase::ChooseWeapon, 0.1f);
        return;
    }
    // On level 3 before the tutorial is done, the menu hides its armory button and opens the
    // tutorial's first step itself; without a menu template, the tutorial opens alone.
    if (!game::UIManager::ShowPanel<game::MainPanel>()) game::UIManager::ShowPanel<game::GuidePanel>();
    // The armory, shown on level 3 before the tutorial is done, brings the tutorial's second step.
    if (guideStep == 2) game::UIManager::ShowPanel<game::StorePanel>();
}

void ArmoryShowcase::ChooseWeapon() {
    game::PlayerSystem::SelectedWeaponID = chooseWeaponID;
    game::PlayerSystem::OnRefreshSelectedGun(chooseWeaponID, true);
}

void ArmoryShowcase::OnDestroyed() {
    // The player's own save is the store again once the scene goes.
    store.reset();
}

}  // namespace app
