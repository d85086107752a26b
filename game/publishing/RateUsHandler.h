// Asks the store for its in-app review prompt when a review request arrives at the configured level.
#pragma once

#include "engine/core/Component.h"
#include "game/framework/events/RateUsEvents.h"

namespace BrindleGames::Publishing::RemoteConfig {
class RemoteConfigurationSystem;
}

// Outside every namespace, as the review request event is.
class RateUsHandler final : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnRequestRateUs(const RequestRateUsEvent& e);
    // Starts the review flow whatever the level.
    void TryToShow();

private:
    Engine::Task ReviewTask();
    BrindleGames::Publishing::RemoteConfig::RemoteConfigurationSystem& RemoteConfiguration();

    BrindleGames::Publishing::RemoteConfig::RemoteConfigurationSystem* _remoteConfigurationSystem = nullptr;
};
