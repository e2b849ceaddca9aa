/*
 * Turns the mission settings into JSON and back. FromJson starts from a default record and lets a
 * RemoteSettingsReader overwrite the fields whose keys are present, so the text {"StopCar":7}
 * changes StopCar alone.
 */
#include "monetization/MissionRemoteSettings.h"

#include <nlohmann/json.hpp>

#include "monetization/RemoteSettingsReader.h"

namespace game {

std::string MissionRemoteSettings::ToJson() const {
    // An ordered_json keeps insertion order; a plain nlohmann::json would sort the keys by name.
    nlohmann::ordered_json j;
    j["EnableMissionManager"] = EnableMissionManager;
    j["NotificationTimer"] = NotificationTimer;
    j["ReportToOffice"] = ReportToOffice;
    j["ProvideHelp"] = ProvideHelp;
    j["FindThief"] = FindThief;
    j["StopCar"] = StopCar;
    j["FollowVehicle"] = FollowVehicle;
    return j.dump();
}

MissionRemoteSettings MissionRemoteSettings::FromJson(std::string_view text) {
    RemoteSettingsReader r("MissionRemoteSettings", text);
    MissionRemoteSettings s;
    r.Read("EnableMissionManager", &s.EnableMissionManager);
    // Unlike the order indexes below, which accept a negative int, a negative timer is only warned
    // about and the default 80 stays.
    r.ReadNonNegative("NotificationTimer", &s.NotificationTimer);
    r.Read("ReportToOffice", &s.ReportToOffice);
    r.Read("ProvideHelp", &s.ProvideHelp);
    r.Read("FindThief", &s.FindThief);
    r.Read("StopCar", &s.StopCar);
    r.Read("FollowVehicle", &s.FollowVehicle);
    return s;
}

}  // namespace game
