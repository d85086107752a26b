// A fresh engine with the registry, a save system over a throwaway folder, a counting platform and
// screens that record what the flow asked of them; the six state assets made in code.
#pragma once

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "game/flow/FlowContent.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GameStateSystem.h"
#include "game/flow/GameStates.h"
#include "game/framework/AppPlatform.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveStorage.h"
#include "game/framework/SaveSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace FlowTest {

// Every window, tutorial and cover request, in order; the cover becomes visible or hidden one
// frame after it is asked to, as a fade would.
class RecordingScreens final : public BrindleGames::Flow::FlowScreens {
public:
    std::vector<std::string> calls;
    Engine::Component* loadingWindow = nullptr;
    bool coverVisible = false;

    void ShowWindow(BrindleGames::Flow::FlowWindow w) override { calls.push_back("show " + Name(w)); }
    void HideWindow(BrindleGames::Flow::FlowWindow w) override { calls.push_back("hide " + Name(w)); }
    void ShowSwipeTutorial() override { calls.push_back("tutorial"); }
    Engine::Component* ForceGetLoadingWindow() override { return loadingWindow; }
    void AppearLoadingWindow(Engine::Component&) override {
        calls.push_back("cover in");
        pendingVisible = 1;
    }
    void DisappearLoadingWindow(Engine::Component&) override {
        calls.push_back("cover out");
        pendingVisible = 0;
    }
    bool IsLoadingWindowVisible(const Engine::Component&) const override { return coverVisible; }
    void OnAnimate(Engine::Engine&) override {
        if (pendingVisible >= 0) {
            coverVisible = pendingVisible == 1;
            pendingVisible = -1;
        }
    }

    static std::string Name(BrindleGames::Flow::FlowWindow w) {
        using W = BrindleGames::Flow::FlowWindow;
        return w == W::MainMenu   ? "MainMenu"
               : w == W::GamePlay ? "GamePlay"
               : w == W::GameWon  ? "GameWon"
                                  : "GameFailed";
    }

private:
    int pendingVisible = -1;
};

// Names of the events of the given classes, in the order they were sent.
class EventLog final : public BrindleGames::EventSystem::EventTraceSink {
public:
    std::vector<std::string> names;
    EventLog() { BrindleGames::EventSystem::EventManager::SetTraceSink(this); }
    ~EventLog() override { BrindleGames::EventSystem::EventManager::SetTraceSink(nullptr); }
    void OnSend(const BrindleGames::EventSystem::EventTraceRecord& r) override {
        names.emplace_back(r.eventName);
    }
};

class FlowFixture : public ::testing::Test {
protected:
    FlowFixture() : folder(Engine::DataFolder::CreateTemporary("flow")) {}
    ~FlowFixture() override { Shutdown(); }

    void Boot() {
        Shutdown();
        BrindleGames::Brindle::ResetForNewEngine();
        BrindleGames::Save::SaveSystem::ResetForNewEngine();
        BrindleGames::ResetFlowForNewEngine();
        preferences = std::make_unique<Engine::PreferenceStore>(folder.FilePath("prefs.json"));
        storage = std::make_unique<BrindleGames::Save::SaveStorage>(folder.Path(), *preferences, "BagDash");
        engine = std::make_unique<Engine::Engine>();
        engine->AddModule(*storage);
        engine->AddModule(platform);
        engine->AddModule(screens);
        engine->CreateObject("Brindle").AddComponent<BrindleGames::Brindle>();
        Engine::SceneObject& saveObject = engine->CreateObject("SaveSystem");
        saveObject.SetActive(false);
        saveObject.AddComponent<BrindleGames::Save::SaveSystem>().SetHibritSave(false);
        saveObject.SetActive(true);
    }

    // The state machine with one asset of each class; delays per state as given.
    BrindleGames::GameStates::GameStateSystem& AddStateSystem(bool useHistory = false) {
        Engine::SceneObject& o = engine->CreateObject("GameStateSystem");
        o.SetActive(false);
        auto& system = o.AddComponent<BrindleGames::GameStates::GameStateSystem>();
        system.useHistoryForInitialState = useHistory;
        for (auto* s : States()) {
            system.gameStates.push_back(s);
        }
        o.SetActive(true);
        return system;
    }
    std::vector<BrindleGames::GameStates::BaseGameState*> States() {
        return {&initial, &ready, &playing, &paused, &won, &failed};
    }

    void Shutdown() {
        if (engine) {
            // The state assets outlive the engine: leave none running for the next boot.
            for (auto* s : States()) {
                if (s->IsStateActive()) {
                    s->StopState();
                }
            }
            // Ended as a killed process would: the quit's pause would save this run for the next.
            if (auto* saves = engine->FindFirstOfType<BrindleGames::Save::SaveSystem>()) {
                saves->GetSceneObject().SetActive(false);
            }
            engine->Quit();
            engine.reset();
        }
        storage.reset();
        preferences.reset();
    }

    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) {
            engine->Tick(dt);
        }
    }

    Engine::DataFolder folder;
    std::unique_ptr<Engine::PreferenceStore> preferences;
    std::unique_ptr<BrindleGames::Save::SaveStorage> storage;
    BrindleGames::App::AppPlatform platform;
    RecordingScreens screens;
    std::unique_ptr<Engine::Engine> engine;

    BrindleGames::GameStates::GameInitialState initial;
    BrindleGames::GameStates::GameReadyState ready;
    BrindleGames::GameStates::GamePlayingState playing;
    BrindleGames::GameStates::GamePausedState paused;
    BrindleGames::GameStates::GameWonState won;
    BrindleGames::GameStates::GameFailedState failed;
};

} // namespace FlowTest
