// game/config/player_reference.h — the player: the first row of its table is the one used.
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct PlayerReference {
    int ID = 0;
    std::string Name{};
    int Hp = 0;                      // at start and after a revive
    double MoveSpeed = 0.0;          // forward distance per physics step
    double OffsetCoefficient = 0.0;  // joystick x to sideways speed
    double OffsetRange = 0.0;        // largest sideways offset on foot
    int DefaultWeaponID = 0;         // owned and equipped on the first run
    int DefaultCoin = 0;

    int GetKey() const { return ID; }

    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &PlayerReference::ID);
        visit("Name", &PlayerReference::Name);
        visit("Hp", &PlayerReference::Hp);
        visit("MoveSpeed", &PlayerReference::MoveSpeed);
        visit("OffsetCoefficient", &PlayerReference::OffsetCoefficient);
        visit("OffsetRange", &PlayerReference::OffsetRange);
        visit("DefaultWeaponID", &PlayerReference::DefaultWeaponID);
        visit("DefaultCoin", &PlayerReference::DefaultCoin);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::PlayerReference;
using PlayerReferencePtr = std::shared_ptr<const PlayerReference>;
}  // namespace game
