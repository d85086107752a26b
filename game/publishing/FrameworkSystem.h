// The bridge to the publisher: turns the game-state events into the level reports of its analytics,
// answers the advertising requests (inert on devices), and raises the boot bar's limit as it starts.
#pragma once

#include "engine/services/Analytics.h"
#include "game/framework/BaseSystem.h"
#include "game/framework/events/AdvertisingEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/LevelEvents.h"

#include <filesystem>
#include <memory>

namespace BrindleGames::Publishing {

namespace RemoteConfig {
class RemoteConfigurationSystem;
}

class FrameworkSystem final : public BaseSystem<FrameworkSystem> {
public:
    static constexpr const char* AdNotReadyMessage = "Ad is not ready!";
    // The bounds of analyticsFileLimitBytes: room for a few reports, and no more than a phone spares.
    static constexpr int MinAnalyticsFileLimitBytes = 1024;
    static constexpr int MaxAnalyticsFileLimitBytes = 64 * 1024 * 1024;

    // Editor-set: the answer to rewarded-advert readiness inside the authoring tool.
    bool editorAdIsReady = true;
    // Editor-set: how many bytes the local analytics file holds before it is moved aside for a
    // fresh one (at most about twice this is kept on the device).
    int analyticsFileLimitBytes = static_cast<int>(Engine::Analytics::DefaultFileLimit);

    // Set by the host before the boot scene loads (see PublishingHooks).
    static void SetDataFolder(std::filesystem::path folder);
    static void SetRunningInEditor(bool value);
    static bool IsRunningInEditor();

    // The level number the reports carry: copied when a level has loaded, so the completed report
    // names the level that was played even though the level system has moved on by then.
    int HighestLevelNumber() const { return highestLevelNumber; }
    // The publisher's analytics sink; none when the host gave no data folder.
    Engine::Analytics* GetAnalytics() const { return analytics.get(); }

    void Initialize() override;
    void DeInitialize() override;

    void OnLevelLoaded(const Levels::LevelLoadedEvent& e);
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGameWon(const GameStates::GameWonEvent& e);
    void OnGameFailed(const GameStates::GameFailedEvent& e);
    void OnShowInterstitialAd(const ShowInterstitialAdEvent& e);
    void OnShowRewardedVideo(const ShowRewardedVideoEvent& e);
    void OnIsRewardedAdReady(const IsRewardedAdReadyEvent& e);

private:
    RemoteConfig::RemoteConfigurationSystem& RemoteConfiguration();

    RemoteConfig::RemoteConfigurationSystem* _remoteConfigurationSystem = nullptr;
    int highestLevelNumber = 0;
    std::unique_ptr<Engine::Analytics> analytics;
};

} // namespace BrindleGames::Publishing
