#pragma once
// The consent decision as every ad request reads it: the saved flags of the last consent gathering.
#include "engine/store/PlayerPrefs.h"

namespace game {

class AdmobConsentController {
public:
    // "UMP_isPersonalized", 1 when absent.
    static bool isPersonalized() { return engine::PlayerPrefs::GetInt("UMP_isPersonalized", 1) == 1; }
    // "UMP_isEurArea", 0 when absent.
    static bool isEurArea() { return engine::PlayerPrefs::GetInt("UMP_isEurArea", 0) == 1; }
};

}  // namespace game
