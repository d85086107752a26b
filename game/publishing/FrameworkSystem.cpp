#include "game/publishing/FrameworkSystem.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/BootEvents.h"
#include "game/publishing/PublishingHooks.h"
#include "game/publishing/RemoteConfigurationSystem.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace BrindleGames::Publishing {

using EventSystem::EventManager;

// Has to be called before Initialize, which reads the folder once to create the analytics; a later
// change does not move a report file already in use.
void FrameworkSystem::SetDataFolder(std::filesystem::path folder) {
    PublishingHooks::Current().dataFolder = std::move(folder);
}

void FrameworkSystem::SetRunningInEditor(bool value) { PublishingHooks::Current().runningInEditor = value; }

bool FrameworkSystem::IsRunningInEditor() { return PublishingHooks::Current().runningInEditor; }

// Looks the system up on first use and keeps the pointer, so later calls skip the lookup. A failed
// lookup throws and caches nothing, which lets a later call try again.
RemoteConfig::RemoteConfigurationSystem& FrameworkSystem::RemoteConfiguration() {
    if (!_remoteConfigurationSystem) {
        _remoteConfigurationSystem = Brindle::GetSystem<RemoteConfig::RemoteConfigurationSystem>();
        if (!_remoteConfigurationSystem) {
            throw std::logic_error("FrameworkSystem: no remote configuration system");
        }
    }
    return *_remoteConfigurationSystem;
}

// The percentages sent along the way rise from 25 to 80 and mark the steps of start-up, so a new
// step belongs between two of them without making the value fall.
void FrameworkSystem::Initialize() {
    EventManager::Send(SetGameOpenLoadingPercentageEvent::Create(25));
    BaseSystem<FrameworkSystem>::Initialize();
    const std::filesystem::path& folder = PublishingHooks::Current().dataFolder;
    if (folder.empty()) {
        Engine::Debug::LogWarning("Publishing: no data folder was given; level reports are not kept.");
    } else {
        // The lower limit is applied before the cast: a configured size below
        // MinAnalyticsFileLimitBytes is raised to it, and a larger one is passed on as it is.
        analytics = std::make_unique<Engine::Analytics>(
            folder, Engine::Analytics::DefaultFileName,
            static_cast<std::uint64_t>(std::max(analyticsFileLimitBytes, MinAnalyticsFileLimitBytes)));
    }
    // The remote values are wanted before the first level is reported.
    RemoteConfiguration();
    EventManager::Send(SetGameOpenLoadingPercentageEvent::Create(40));
    EventManager::Send(SetGameOpenLoadingPercentageEvent::Create(60));
    // Registration comes after the analytics and the remote configuration are in place. If
    // RemoteConfiguration throws, none of these handlers has been registered. Each handler added
    // here needs its counterpart in DeInitialize, or events could still reach this object after
    // shutdown.
    EventManager::RegisterHandler<&FrameworkSystem::OnLevelLoaded>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnGameWon>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnGamePlaying>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnGameFailed>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnShowInterstitialAd>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnShowRewardedVideo>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnIsRewardedAdReady>(this);
    EventManager::Send(SetGameOpenLoadingPercentageEvent::Create(80));
}

void FrameworkSystem::DeInitialize() {
    BaseSystem<FrameworkSystem>::DeInitialize();
    EventManager::UnregisterHandler<&FrameworkSystem::OnLevelLoaded>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnGameWon>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnGameFailed>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnShowInterstitialAd>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnShowRewardedVideo>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnIsRewardedAdReady>(this);
}

// Reads the number once per load, so the start and the outcome of a level are reported under the
// same number even if the value behind the hooks moves on in between.
void FrameworkSystem::OnLevelLoaded(const Levels::LevelLoadedEvent&) {
    highestLevelNumber = HighestLevelNumberFromHooks();
}

void FrameworkSystem::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    // The analytics pointer stays null when no data folder was given, so this handler and the two
    // for won and failed then report nothing.
    if (analytics) {
        analytics->LevelStarted(highestLevelNumber);
    }
}

void FrameworkSystem::OnGameWon(const GameStates::GameWonEvent&) {
    if (analytics) {
        analytics->LevelCompleted(highestLevelNumber);
    }
}

void FrameworkSystem::OnGameFailed(const GameStates::GameFailedEvent&) {
    if (analytics) {
        analytics->LevelFailed(highestLevelNumber);
    }
}

// Devices show no adverts in this version.
void FrameworkSystem::OnShowInterstitialAd(const ShowInterstitialAdEvent&) {}

// The callback runs only in the editor, where it takes the place of a watched video. Elsewhere the
// event passes without a call, so a sender must not wait for one.
void FrameworkSystem::OnShowRewardedVideo(const ShowRewardedVideoEvent& e) {
    if (IsRunningInEditor() && e.OnEditorCallback()) {
        Engine::Guard("rewarded video editor callback", e.OnEditorCallback());
    }
}

// Outside the editor the asker gets no answer at all, not even false. In the editor the answer
// follows editorAdIsReady, and a "not ready" is also shown to the user: as a toast if that hook is
// set, otherwise as a logged warning.
void FrameworkSystem::OnIsRewardedAdReady(const IsRewardedAdReadyEvent& e) {
    if (!IsRunningInEditor()) {
        return;
    }
    if (!editorAdIsReady) {
        if (const auto& showToast = PublishingHooks::Current().showToast) {
            Engine::Guard("ad toast", [&] { showToast(AdNotReadyMessage); });
        } else {
            Engine::Debug::LogWarning(AdNotReadyMessage);
        }
    }
    // This is reached whether or not an advert is ready: with editorAdIsReady false, the message
    // goes out first and the callback then receives false. The flag is copied beforehand, so the
    // callback gets the value held at this point.
    if (e.OnRewardedVideoReadyCallback()) {
        const bool ready = editorAdIsReady;
        Engine::Guard("rewarded video ready callback", [&] { e.OnRewardedVideoReadyCallback()(ready); });
    }
}

} // namespace BrindleGames::Publishing
