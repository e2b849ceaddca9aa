#pragma once
// The kinds of mission. The names double as the keys of the remote mission order and as the text
// the analytics ids carry.
#include <cstdint>
#include <string>

namespace game {

enum class MissionType : std::int32_t {
    ReportToOffice = 0,
    StopCar = 1,
    FindThief = 2,
    ProvideHelp = 3,
    FollowVehicle = 4,
};

// The kind's name; a value outside the list reads as its number.
inline std::string MissionTypeName(MissionType type) {
    switch (type) {
        case MissionType::ReportToOffice: return "ReportToOffice";
        case MissionType::StopCar: return "StopCar";
        case MissionType::FindThief: return "FindThief";
        case MissionType::ProvideHelp: return "ProvideHelp";
        case MissionType::FollowVehicle: return "FollowVehicle";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace game
