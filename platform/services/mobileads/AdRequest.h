#pragma once
// One ad request of the mobile-ads SDK: network extras (for example "npa" or "collapsible") and keywords.
#include <map>
#include <string>
#include <vector>

namespace platform {

struct AdRequest {
    std::map<std::string, std::string> extras;
    std::vector<std::string> keywords;

    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    const std::string* Extra(const std::string& key) const {
        auto it = extras.find(key);
        return it == extras.end() ? nullptr : &it->second;
    }
};

}  // namespace platform
