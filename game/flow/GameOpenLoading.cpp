#include "game/flow/GameOpenLoading.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/BootEvents.h"
#include "game/framework/events/SceneEvents.h"

#include <cmath>
#include <string>

namespace BrindleGames::UI {

using EventSystem::EventManager;

namespace {
constexpr float CreepStep = 0.2f;
constexpr float CreepDuration = 4.f;
constexpr float RemoveDelay = 0.4f;
} // namespace

void GameOpenLoading::OnEnable() {
    Show(0.f);
    StartTask(Creep());
    EventManager::RegisterHandler<&GameOpenLoading::OnGameSceneLoaded>(this);
    EventManager::RegisterHandler<&GameOpenLoading::OnSetPercentage>(this);
}

void GameOpenLoading::OnDisable() {
    EventManager::UnregisterHandler<&GameOpenLoading::OnGameSceneLoaded>(this);
    EventManager::UnregisterHandler<&GameOpenLoading::OnSetPercentage>(this);
}

Engine::Task GameOpenLoading::Creep() {
    float counter = 0.f;
    for (;;) {
        if (currentPercentage < currentPercentageLimit) {
            Show(counter / CreepDuration);
            counter += CreepStep;
        }
        // Unscaled: start-up may run with the game paused.
        co_await Engine::RealSeconds(CreepStep);
    }
}

void GameOpenLoading::OnSetPercentage(const SetGameOpenLoadingPercentageEvent& e) {
    currentPercentageLimit = e.Percentage();
}

// From here to its removal the screen no longer catches touches: the first level is being built
// under it and opens input as soon as its tutorial has appeared, and a press then must reach it.
void GameOpenLoading::OnGameSceneLoaded(const Scenes::GameSceneLoadedEvent&) {
    StopAllTasks();
    Show(1.f);
    for (Engine::Graphic* graphic : GetSceneObject().GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->raycastTarget = false;
    }
    StartTask(RemoveShortly());
}

Engine::Task GameOpenLoading::RemoveShortly() {
    co_await Engine::Seconds(RemoveDelay);
    GetEngine().Destroy(GetSceneObject());
}

void GameOpenLoading::Show(float value) {
    if (Engine::Slider* s = slider.Get()) {
        s->SetValue(value);
    }
    // nearbyint rounds exact halves to the even neighbour in the default rounding mode.
    currentPercentage = static_cast<int>(std::nearbyint(value * 100.f));
    if (Engine::Text* label = percentageText.Get()) {
        label->SetText(std::to_string(currentPercentage) + "%");
    }
}

} // namespace BrindleGames::UI
