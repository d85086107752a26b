// Holds the values remote configuration could change (the level after which the store review is
// asked for) and reads such values from JSON text without ever failing.
#pragma once

#include "game/framework/BaseSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace BrindleGames::Publishing::RemoteConfig {

class RemoteConfigurationSystem final : public BaseSystem<RemoteConfigurationSystem> {
public:
    // Editor-set. The review is asked for while the player-facing level number is this plus 1.
    int rateUsLevel = 2;

    int RateUsLevel() const { return rateUsLevel; }
    void SetRateUsLevel(int value) { rateUsLevel = value; }

    // defaultValue for empty text, for anything that does not parse, and for a value that is not
    // of T's kind or that T cannot hold exactly: an int takes only a JSON integer within its range
    // (not 2.7, true or 3000000000), an unsigned no negative number, a float no number beyond its
    // range, a bool only true or false. Lists and string-keyed maps are read the same way, item by
    // item; one bad item gives the default for the whole value.
    template <class T> static T TryGetJson(std::string_view json, T defaultValue);
};

namespace Detail {

template <class T> struct IsList : std::false_type {};
template <class U, class A> struct IsList<std::vector<U, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class U, class C, class A> struct IsStringMap<std::map<std::string, U, C, A>> : std::true_type {};

// Reads value into out when it is of T's kind and T holds it exactly; false (out unspecified)
// otherwise. Types it does not know go through the JSON library's own conversion.
template <class T> bool ReadExactly(const nlohmann::json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            return false;
        }
        out = value.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (!std::in_range<T>(number)) {
                return false;
            }
            out = static_cast<T>(number);
            return true;
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (!std::in_range<T>(number)) {
                return false;
            }
            out = static_cast<T>(number);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) {
            return false;
        }
        const auto number = value.get<long double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<T>::max()) {
            return false;
        }
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) {
            return false;
        }
        out = value.get<std::string>();
        return true;
    } else if constexpr (IsList<T>::value) {
        if (!value.is_array()) {
            return false;
        }
        T items;
        items.reserve(value.size());
        for (const nlohmann::json& item : value) {
            typename T::value_type read{};
            if (!ReadExactly(item, read)) {
                return false;
            }
            items.push_back(std::move(read));
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) {
            return false;
        }
        T entries;
        for (const auto& [key, item] : value.items()) {
            typename T::mapped_type read{};
            if (!ReadExactly(item, read)) {
                return false;
            }
            entries.emplace(key, std::move(read));
        }
        out = std::move(entries);
        return true;
    } else {
        out = value.get<T>();
        return true;
    }
}

} // namespace Detail

template <class T> T RemoteConfigurationSystem::TryGetJson(std::string_view json, T defaultValue) {
    if (json.empty()) {
        return defaultValue;
    }
    try {
        const nlohmann::json parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (parsed.is_discarded()) {
            return defaultValue;
        }
        T value{};
        return Detail::ReadExactly(parsed, value) ? value : defaultValue;
    } catch (...) {
        // Remote values are outside data: a wrong shape is as good as no value.
        return defaultValue;
    }
}

} // namespace BrindleGames::Publishing::RemoteConfig
