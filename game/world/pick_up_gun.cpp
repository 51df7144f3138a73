/*
 * Turns a gun box's text entries into number pairs once, at creation, so the later steps work on
 * checked data. OnCreated has to come before OnFirstFrame, which draws one pair with the world's
 * random generator; the trigger then hands out that stored pair. A weaponID of 0 means nothing was
 * drawn, and the trigger ignores such a box.
 */
#include "game/world/pick_up_gun.h"

#include <charconv>

#include "engine/physics/collider.h"
#include "engine/res/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/define.h"
#include "game/core/player_system.h"

namespace game {
namespace {

std::optional<int> WholeNumber(std::string_view text) {
    // from_chars accepts a leading minus, so the first character must be a digit; "-3" and an
    // empty text are turned away here.
    if (text.empty() || !(text.front() >= '0' && text.front() <= '9')) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects leftovers such as the space in "2 ", and the error code catches a
    // number too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::pair<int, int>> PickUpGun::ParseEntry(const std::string& entry) {
    const size_t comma = entry.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string_view text(entry);
    // Only the first comma splits: "203,2" gives 203 and 2, while "203,2,1" leaves "2,1" as the
    // level and fails.
    auto id = WholeNumber(text.substr(0, comma));
    auto level = WholeNumber(text.substr(comma + 1));
    if (!id || !level) return std::nullopt;
    return std::make_pair(*id, *level);
}

void PickUpGun::OnCreated() {
    // A broken box is broken scene data: said while the scene loads, not when it is reached.
    const std::string where = "Scenes/" + GetWorld().SceneName() + ": the gun box '" + Object().Path() + "'";
    if (weapons.empty()) throw engine::AssetError(where + " lists no guns (\"weapons\")");
    guns.clear();
    for (const std::string& entry : weapons) {
        auto gun = ParseEntry(entry);
        if (!gun)
            throw engine::AssetError(where + ": the entry '" + entry +
                                     "' is not a weapon ID and a level as two whole numbers with a comma (\"203,2\")");
        // A battle opened before the title scene has no tables yet (it goes back to the title).
        if (!Conf::WeaponReference.Empty() && !GlobalConfig::GetWeaponReference(gun->first))
            throw engine::AssetError(where + ": the entry '" + entry + "' names weapon " + std::to_string(gun->first) +
                                     ", which Json/WeaponReference does not have");
        guns.push_back(*gun);
    }
}

void PickUpGun::OnFirstFrame() {
    if (guns.empty()) return;
    // The upper bound has to be exclusive for this index: three guns give 0 to 2.
    const auto& [id, level] = guns[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(guns.size())))];
    weaponID = id;
    weaponLevel = level;
}

void PickUpGun::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().Layer() != Define::Layer::Player || weaponID == 0) return;
    PlayerSystem::OnChangeWeapon(weaponID, false, true, weaponLevel);
    PlayerSystem::SetDailyMission(Define::DailyMissionID::PickUpDropBoxTimes);
    Object().SetActive(false);
}

}  // namespace game
