#pragma once
// A partner data-sharing record of the attribution service: an optional enabled state and granular
// options (partner, key, value) in the order they were added.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ThirdPartySharing {
    struct Option {
        std::string partner;
        std::string key;
        std::string value;
    };

    std::optional<bool> enabled;
    std::vector<Option> options;

    void AddGranularOption(std::string partner, std::string key, std::string value) {
        options.push_back({std::move(partner), std::move(key), std::move(value)});
    }
};

}  // namespace platform
