// game/config/zombie_reference.h — one zombie placed on a level's road (LevelID -1: the
// challenge's road), or the tutorial zombie (ZombieType 2).
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct ZombieReference {
    int ID = 0;
    std::string Name{};
    int LevelID = 0;
    int Hp = 0;  // the zombie starts with Hp + 5 x the current level
    int Attack = 0;
    int Speed = 0;
    int SpeedType = 0;         // Define::SpeedType
    double BornRange = 0.0;    // created when the player comes this near
    double SearchRange = 0.0;  // notices the player (runners) or starts walking (walkers)
    double AttackRange = 0.0;
    std::string Model{};  // Define::ZombieModel
    double X = 0.0;
    double Z = 0.0;
    int ZombieType = 0;  // Define::ZombieType

    int GetKey() const { return ID; }

    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &ZombieReference::ID);
        visit("Name", &ZombieReference::Name);
        visit("LevelID", &ZombieReference::LevelID);
        visit("Hp", &ZombieReference::Hp);
        visit("Attack", &ZombieReference::Attack);
        visit("Speed", &ZombieReference::Speed);
        visit("SpeedType", &ZombieReference::SpeedType);
        visit("BornRange", &ZombieReference::BornRange);
        visit("SearchRange", &ZombieReference::SearchRange);
        visit("AttackRange", &ZombieReference::AttackRange);
        visit("Model", &ZombieReference::Model);
        visit("X", &ZombieReference::X);
        visit("Z", &ZombieReference::Z);
        visit("ZombieType", &ZombieReference::ZombieType);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::ZombieReference;
using ZombieReferencePtr = std::shared_ptr<const ZombieReference>;
}  // namespace game
