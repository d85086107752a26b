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

    // Editor-set: the answer to rewarded-advert readiness inside the authoring tool.
    bool editorAdIsReady = true;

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
