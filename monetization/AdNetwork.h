#pragma once
// The ad networks the kit can name in its reports.
#include <string>

namespace game {

enum class AdNetwork { Admob = 0, Applovin = 1, ironSource = 2 };

inline std::string AdNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::Admob:
            return "Admob";
        case AdNetwork::Applovin:
            return "Applovin";
        case AdNetwork::ironSource:
            return "ironSource";
    }
    return std::to_string(static_cast<int>(network));
}

}  // namespace game
