#pragma once
// What the device tells the kit about itself: its memory, the app's version and the system
// language, from content/settings/device.json, so the memory table and the language rule can be
// run with other values.
#include <string>

#include "engine/core/Application.h"

namespace game {

struct DeviceSettings {
    int systemMemoryMB = 4096;
    std::string appVersion = "1.0.0";
    engine::SystemLanguage systemLanguage = engine::SystemLanguage::English;

    // False with an error naming the file and the key when the file is missing or a value is bad.
    static bool Load(const std::string& path, DeviceSettings* out, std::string* error);
    // Into the engine's device and application values.
    void Apply() const;
    // Load and Apply of contentRoot/settings/device.json.
    static bool Install(const std::string& contentRoot, std::string* error);
};

}  // namespace game
