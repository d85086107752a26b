// Holds the values remote configuration could change (the level after which the store review is
// asked for) and reads such values from JSON text without ever failing.
#pragma once

#include "game/framework/BaseSystem.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace BrindleGames::Publishing::RemoteConfig {

class RemoteConfigurationSystem final : public BaseSystem<RemoteConfigurationSystem> {
public:
    // Editor-set. The review is asked for while the player-facing level number is this plus 1.
    int rateUsLevel = 2;

    int RateUsLevel() const { return rateUsLevel; }
    void SetRateUsLevel(int value) { rateUsLevel = value; }

    // defaultValue for empty text and for anything that does not parse as a T.
    template <class T> static T TryGetJson(std::string_view json, T defaultValue);
};

template <class T> T RemoteConfigurationSystem::TryGetJson(std::string_view json, T defaultValue) {
    if (json.empty()) {
        return defaultValue;
    }
    try {
        const nlohmann::json parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (parsed.is_discarded()) {
            return defaultValue;
        }
        return parsed.get<T>();
    } catch (...) {
        // Remote values are outside data: a wrong shape is as good as no value.
        return defaultValue;
    }
}

} // namespace BrindleGames::Publishing::RemoteConfig
