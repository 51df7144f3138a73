// game/config/daily_mission_reference.h — one daily mission; its ID is a Define::DailyMissionID
// value and names the progress counter it reads.
#pragma once

#include <memory>
#include <string>

namespace game::ServerBase::Config {

struct DailyMissionReference {
    int ID = 0;
    std::string Description{};
    int DailyMissionType = 0;
    int Count = 0;  // how many times the counted action must happen
    int StageLimt = 0;  // "StageLimit", spelled as the table has it
    int GoldReward = 0;
    int DiamondReward = 0;

    int GetKey() const { return ID; }

    template <class Visit>
    static void VisitFields(Visit&& visit) {
        visit("ID", &DailyMissionReference::ID);
        visit("Description", &DailyMissionReference::Description);
        visit("DailyMissionType", &DailyMissionReference::DailyMissionType);
        visit("Count", &DailyMissionReference::Count);
        visit("StageLimt", &DailyMissionReference::StageLimt);
        visit("GoldReward", &DailyMissionReference::GoldReward);
        visit("DiamondReward", &DailyMissionReference::DiamondReward);
    }
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::DailyMissionReference;
using DailyMissionReferencePtr = std::shared_ptr<const DailyMissionReference>;
}  // namespace game
