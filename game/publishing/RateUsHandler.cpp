/*
 * Starts the store's review prompt, either on a request event at the configured level or directly
 * through TryToShow. Both ways run ReviewTask, which first asks the review service for the
 * prompt's details and then launches it with them.
 */
#include "game/publishing/RateUsHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/ReviewService.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/publishing/PublishingHooks.h"
#include "game/publishing/RemoteConfigurationSystem.h"

#include <stdexcept>
#include <string>

using BrindleGames::EventSystem::EventManager;
using BrindleGames::Publishing::RemoteConfig::RemoteConfigurationSystem;

// Fetched on first use and then kept; throws std::logic_error when the system does not exist.
RemoteConfigurationSystem& RateUsHandler::RemoteConfiguration() {
    if (!_remoteConfigurationSystem) {
        _remoteConfigurationSystem = BrindleGames::Brindle::GetSystem<RemoteConfigurationSystem>();
        if (!_remoteConfigurationSystem) {
            throw std::logic_error("RateUsHandler: no remote configuration system");
        }
    }
    return *_remoteConfigurationSystem;
}

void RateUsHandler::OnEnable() { EventManager::RegisterHandler<&RateUsHandler::OnRequestRateUs>(this); }

void RateUsHandler::OnDisable() { EventManager::UnregisterHandler<&RateUsHandler::OnRequestRateUs>(this); }

void RateUsHandler::OnRequestRateUs(const RequestRateUsEvent&) {
    // An exact match, not a minimum: with RateUsLevel at 2, a request at level number 3 starts the
    // review, while one at 2 or 4 does nothing.
    if (BrindleGames::Publishing::HighestLevelNumberFromHooks() == RemoteConfiguration().RateUsLevel() + 1) {
        StartTask(ReviewTask());
    }
}

void RateUsHandler::TryToShow() { StartTask(ReviewTask()); }

// A coroutine in two steps, since the launch needs the info that the request brings back. A
// failure in either is logged and ends the task without a retry.
Engine::Task RateUsHandler::ReviewTask() {
    Engine::ReviewService& reviews = Engine::ReviewService::Of(GetEngine());
    const Engine::ReviewOperation request = reviews.RequestReviewFlow();
    co_await request;
    // Info is checked as well as the error code because it is dereferenced for the launch below.
    if (request.Error() != Engine::ReviewErrorCode::NoError || !request.Info()) {
        Engine::Debug::LogError("Error while getting review flow: " +
                                std::string(Engine::ReviewErrorCodeName(request.Error())));
        co_return;
    }
    const Engine::ReviewOperation launch = reviews.LaunchReviewFlow(*request.Info());
    co_await launch;
    if (launch.Error() != Engine::ReviewErrorCode::NoError) {
        Engine::Debug::LogError("Error while getting launch flow: " +
                                std::string(Engine::ReviewErrorCodeName(launch.Error())));
    }
}
