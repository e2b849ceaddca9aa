#pragma once
// Prefixes of the kit's design events ("Extras:Ram:4GB").
#include <string>

namespace game {

enum class AnalyticsType { Extras = 0, GameData = 1 };

inline std::string AnalyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Extras:
            return "Extras";
        case AnalyticsType::GameData:
            return "GameData";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
