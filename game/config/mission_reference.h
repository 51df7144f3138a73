// game/config/mission_reference.h — one star row of a level: each level (and each challenge)
// has a row for 1, 2 and 3 stars; the kill count picks the row a win earns.
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct MissionReference {
    int ID = 0;       // the level list is ordered by it
    int LevelID = 0;  // 1..20 for the levels, -1..-3 for the challenges
    int Stars = 0;
    int MissionType = 0;
    int WeaponID = 0;
    int TargetID = 0;
    int Count = 0;  // kills needed for this row's stars
    std::string Description{};
    std::string MissionDescription{};  // shown for the level on the stage map
    int FirstRewardItem = 0;         // weapon whose fragments the first win pays
    int FirstRewardAmout = 0;        // fragments the first win pays; "Amount", spelled as the table has it
    int StarsGoldReward = 0;
    int StarsDiamondReward = 0;
    std::string CurrentLevelIcon{};  // sprites of the "Main" atlas
    std::string NextLevelIcon{};

    int GetKey() const { return ID; }

    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &MissionReference::ID);
        visit("LevelID", &MissionReference::LevelID);
        visit("Stars", &MissionReference::Stars);
        visit("MissionType", &MissionReference::MissionType);
        visit("WeaponID", &MissionReference::WeaponID);
        visit("TargetID", &MissionReference::TargetID);
        visit("Count", &MissionReference::Count);
        visit("Description", &MissionReference::Description);
        visit("MissionDescription", &MissionReference::MissionDescription);
        visit("FirstRewardItem", &MissionReference::FirstRewardItem);
        visit("FirstRewardAmout", &MissionReference::FirstRewardAmout);
        visit("StarsGoldReward", &MissionReference::StarsGoldReward);
        visit("StarsDiamondReward", &MissionReference::StarsDiamondReward);
        visit("CurrentLevelIcon", &MissionReference::CurrentLevelIcon);
        visit("NextLevelIcon", &MissionReference::NextLevelIcon);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::MissionReference;
using MissionReferencePtr = std::shared_ptr<const MissionReference>;
}  // namespace game
