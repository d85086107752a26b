// An engine with the game's modules, the registry and the window service, plus helpers that build
// window templates in code and record the flow operations the interface triggers.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModules.h"
#include "game/ui/FlowLink.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowSystem.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UiTests {

using namespace BrindleGames;
using namespace BrindleGames::Windows;

// A window that only counts its hooks.
class ProbeWindow : public BaseWindow {
public:
    // Counts are public so that tests can check that a hook ran exactly as often as expected, for
    // instance once in spite of a repeated Appear.
    int initializeCalls = 0;
    int appearingCompleteCalls = 0;
    int disappearingCompleteCalls = 0;

protected:
    void Initialize() override { ++initializeCalls; }
    // The base hook runs first, so counting does not replace what the base does on completion.
    void OnAppearingComplete() override {
        BaseWindow::OnAppearingComplete();
        ++appearingCompleteCalls;
    }
    void OnDisappearingComplete() override { ++disappearingCompleteCalls; }
};

// Adds nothing to the base; its distinct type lets tests check that lookups and templates go by
// class.
class OtherWindow final : public BaseWindow {};

class UiFixture : public FrameworkTest::ServiceFixture {
protected:
    // Boot must come first, since the modules and the window system are added to its engine. The
    // flow link is shared, so it is copied into saved before the reference below overwrites its
    // entries.
    void SetUp() override {
        Boot();
        InstallGameModules(*engine);
        engine->CreateObject("WindowSystem").AddComponent<WindowSystem>();
        saved = FlowLink::Current();
        FlowLink& link = FlowLink::Current();
        link.configureAndLoadLevel = [this] { calls.push_back("ConfigureAndLoadLevel"); };
        link.setLevel = [this] { calls.push_back("SetLevel"); };
        link.setLevelContoller = [this] { calls.push_back("SetLevelContoller"); };
        link.loadLevel = [this] { calls.push_back("LoadLevel"); };
        // Reads the member at the time of the call, so a test can change highestLevel between two
        // events.
        link.highestLevelNumber = [this] { return highestLevel; };
        link.startGame = [this] { calls.push_back("StartGame"); };
        link.isGamePlaying = [this] { return playing; };
    }
    // The recording lambdas capture this fixture, so the former link is put back before the engine
    // shuts down and the fixture goes away.
    void TearDown() override {
        FlowLink::Current() = saved;
        Shutdown();
    }

    // Dereferences the lookup directly, so it is meant for use between SetUp and TearDown.
    WindowSystem& Windows() { return *Brindle::GetSystem<WindowSystem>(); }
    void Frame(float dt = 0.02f) { engine->Tick(dt); }
    // Simulated time is n times dt: ten frames of 0.05 make 0.5 s. Zero frames tick nothing.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            Frame(dt);
        }
    }

    // A window root with a rect and a canvas group, plus whatever fill adds.
    template <class W>
    std::unique_ptr<Engine::Template>
    WindowTemplate(std::string key, std::function<void(Engine::SceneObject&, W&)> fill = {}) {
        // fill is captured by value because the template can run this builder after WindowTemplate
        // has returned.
        return std::make_unique<Engine::Template>(std::move(key), [fill](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Engine::CanvasGroup>();
            W& window = root.AddComponent<W>();
            // Calling an empty std::function would throw, and fill is empty by default.
            if (fill) {
                fill(root, window);
            }
            return true;
        });
    }

    // Flow operations in the order they were triggered; a test clears it itself to start a new
    // comparison.
    std::vector<std::string> calls;
    int highestLevel = 1;
    bool playing = false;
    FlowLink saved;
};

} // namespace UiTests
