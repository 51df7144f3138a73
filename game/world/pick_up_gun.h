// game/world/pick_up_gun.h — a gun drop box on the road. The box may hold any of the guns its
// template lists; one is drawn when the battle starts and kept. Walking into it hands the
// player that gun at that level (picked up, so it goes when it runs dry), counts a drop box
// towards the daily missions, and the box is gone.
//
// Template field: "weapons", entries "<weapon ID>,<weapon level>" ("203,2"). An entry that is
// not two whole numbers, or names a weapon the tables lack, stops the scene's loading with an
// error naming the scene, the box and the entry.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace game {

class PickUpGun final : public engine::Component {
public:
    std::vector<std::string> weapons;
    int weaponID = 0;
    int weaponLevel = 0;

    // "<int>,<int>" → the two numbers; nothing for anything else (spaces, signs, a third part).
    static std::optional<std::pair<int, int>> ParseEntry(const std::string& entry);

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    std::vector<std::pair<int, int>> guns;
};

}  // namespace game
