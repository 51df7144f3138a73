/*
 * Lets a scene open one of the game's dialogs by itself, chosen and filled from template fields.
 * OnCreated refuses an unknown dialog name and readies the game data and the UIManager;
 * OnFirstFrame then hands the chosen dialog its subject through static game state and shows it.
 */
#include "app/demo/dialog_showcase.h"

#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/player_system.h"
#include "game/screens/pause_panel.h"
#include "game/screens/special_level_panel.h"
#include "game/screens/unlock_panel.h"
#include "game/ui/ui_manager.h"

namespace app {

void RegisterDialogShowcase() {
    engine::ComponentRegistry::Global()
        .Register<DialogShowcase>("DialogShowcase")
        .Field("openAtStart", &DialogShowcase::openAtStart)
        .Field("weaponID", &DialogShowcase::weaponID)
        .Field("specialLevel", &DialogShowcase::specialLevel);
}

void DialogShowcase::OnCreated() {
    // Checked before any loading, so a misspelt name stops the scene with a message. An empty name
    // passes, and OnFirstFrame then matches no branch.
    if (openAtStart != game::UnlockPanel::ClassName && openAtStart != game::SpecialLevelPanel::ClassName &&
        openAtStart != game::PausePanel::ClassName && !openAtStart.empty())
        throw engine::AssetError("Scenes/" + GetWorld().SceneName() + ": DialogShowcase's openAtStart is '" + openAtStart +
                                 "'; it opens \"UnlockPanel\", \"SpecialLevelPanel\", \"PausePanel\" or nothing (\"\")");
    // The tables, the save's mirrors and the shared atlases, once per process, as the title
    // scene loads them; before the first frame, so the first picture has its sprites.
    game::PlayerSystem::InitGameData();
    if (!Object().GetComponent<game::UIManager>()) Object().AddComponent<game::UIManager>();
}

void DialogShowcase::OnFirstFrame() {
    if (openAtStart == game::UnlockPanel::ClassName) {
        // ShowPanel gets no arguments here, so the weapon has to be in the static before the panel
        // opens.
        game::UnlockPanel::WeaponID = weaponID;
        game::UIManager::ShowPanel<game::UnlockPanel>();
    } else if (openAtStart == game::PausePanel::ClassName) {
        game::UIManager::ShowPanel<game::PausePanel>();
    } else if (openAtStart == game::SpecialLevelPanel::ClassName) {
        // Shared player state rather than a field of the panel, so it too is set first.
        game::PlayerSystem::CurrentSpecialLevel = specialLevel;
        game::UIManager::ShowPanel<game::SpecialLevelPanel>();
    }
}

}  // namespace app
