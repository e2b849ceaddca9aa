#pragma once
// Mission offers that can be tuned remotely: whether they come, how long between them and the
// order index of each mission kind.
#include <string>
#include <string_view>

namespace game {

struct MissionRemoteSettings {
    bool EnableMissionManager = true;
    int NotificationTimer = 80;
    int ReportToOffice = 0;
    int ProvideHelp = 1;
    int FindThief = 2;
    int StopCar = 3;
    int FollowVehicle = 4;

    // Compact JSON, keys in field order.
    std::string ToJson() const;
    // As AdsRemoteSettings::FromJson; a negative NotificationTimer keeps its default.
    static MissionRemoteSettings FromJson(std::string_view text);

    bool operator==(const MissionRemoteSettings&) const = default;
};

}  // namespace game
