// game/config/buff_reference.h — one buff of the road: ID 1 is the attack bonus, ID 2 the
// head-shot bonus (the HUD and the buff expiry treat the ID as the buff type).
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct BuffReference {
    int ID = 0;
    std::string Name{};
    int BuffType = 0;      // Define::BuffType
    int DurationTime = 0;  // seconds
    // Attack bonus: the factor applied to each hit's damage. Head-shot bonus: thousandths added
    // to the head-shot chance.
    double Value = 0.0;
    std::string Description{};

    int GetKey() const { return ID; }

    // The file format: each field under its JSON name, in declaration order.
    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &BuffReference::ID);
        visit("Name", &BuffReference::Name);
        visit("BuffType", &BuffReference::BuffType);
        visit("DurationTime", &BuffReference::DurationTime);
        visit("Value", &BuffReference::Value);
        visit("Description", &BuffReference::Description);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::BuffReference;
using BuffReferencePtr = std::shared_ptr<const BuffReference>;
}  // namespace game
