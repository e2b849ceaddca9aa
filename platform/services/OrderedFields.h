#pragma once
// A report's fields as a JSON array of [name, value] pairs, so the trace keeps their order
// (the trace's own records are objects with sorted keys).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class OrderedFields {
public:
    OrderedFields& Add(std::string name, nlohmann::json value) {
        pairs_.push_back(nlohmann::json::array({std::move(name), std::move(value)}));
        return *this;
    }
    template <class T>
    OrderedFields& AddIf(std::string name, const std::optional<T>& value) {
        if (value) Add(std::move(name), *value);
        return *this;
    }
    const nlohmann::json& Json() const { return pairs_; }

    // The value of the first pair named name in such an array, if any.
    static std::optional<nlohmann::json> Find(const nlohmann::json& pairs, std::string_view name) {
        if (!pairs.is_array()) return std::nullopt;
        for (const auto& p : pairs)
            if (p.is_array() && p.size() == 2 && p[0] == name) return p[1];
        return std::nullopt;
    }
    // The names, in order.
    static std::vector<std::string> Names(const nlohmann::json& pairs) {
        std::vector<std::string> names;
        if (pairs.is_array())
            for (const auto& p : pairs)
                if (p.is_array() && !p.empty() && p[0].is_string()) names.push_back(p[0]);
        return names;
    }

private:
    nlohmann::json pairs_ = nlohmann::json::array();
};

}  // namespace platform
