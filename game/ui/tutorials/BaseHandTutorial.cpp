/*
 * Runs a pooled hand tutorial from its appearing to its return to the pool. Once appeared, it
 * announces itself by event, fades its canvas in and then starts the hand's animation, which
 * derived classes supply through PlayTutorialAnimation. For a gate, the first press while it is
 * visible stops the animation, hides the window and starts the game; a prompt does without that
 * subscription. Disappearing fades the canvas out and despawns the object. The fades carry
 * GroupId, so KillGroup can stop them midway.
 */
#include "game/ui/tutorials/BaseHandTutorial.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "game/ui/FlowLink.h"
#include "game/ui/windows/UiTweens.h"

namespace BrindleGames::Tutorial {

using EventSystem::EventManager;
namespace UiTweens = Windows::UiTweens;
using GamePlay::Characters::Inputs::Events::FirstInputEvent;
using GamePlay::Characters::Inputs::Events::TutorialAppearingCompletedEvent;
using GamePlay::Characters::Inputs::Events::TutorialPromptAppearingCompletedEvent;

namespace {
constexpr float CanvasFadeSeconds = 0.15f;
}

void BaseHandTutorial::Initialize() {
    BaseWindow::Initialize();
    SetDefaults();
    EventManager::RegisterHandler<&BaseHandTutorial::OnLevelLoaded>(this);
    EventManager::RegisterHandler<&BaseHandTutorial::OnLevelUnloaded>(this);
}

// The first-press subscription goes too: a destroyed tutorial must never be called again.
void BaseHandTutorial::OnDestroy() {
    BaseWindow::OnDestroy();
    EventManager::UnregisterHandler<&BaseHandTutorial::OnLevelLoaded>(this);
    EventManager::UnregisterHandler<&BaseHandTutorial::OnLevelUnloaded>(this);
    EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnLevelLoaded(const Levels::LevelLoadedEvent&) {
    if (!isPrompt) {
        EventManager::RegisterHandler<&BaseHandTutorial::OnFirstInput>(this);
    }
}

void BaseHandTutorial::OnLevelUnloaded(const Levels::LevelUnloadedEvent&) {
    EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::SetDefaults() {
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        group->alpha = 0.f;
    }
}

// Drops the subscription that a level load may already have made while this tutorial was still a
// gate. It has to come before showing, because OnPreAppear and OnAppearingComplete choose their
// path by isPrompt.
void BaseHandTutorial::UseAsPrompt() {
    isPrompt = true;
    EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnPreAppear() {
    if (!isPrompt) {
        EventManager::RegisterHandler<&BaseHandTutorial::OnFirstInput>(this);
    }
}

void BaseHandTutorial::OnAppearingComplete() {
    BaseWindow::OnAppearingComplete();
    // The event goes out before the fade below begins, so listeners don't wait for the canvas to
    // become opaque.
    if (isPrompt) {
        EventManager::Send(TutorialPromptAppearingCompletedEvent::Create());
    } else {
        EventManager::Send(TutorialAppearingCompletedEvent::Create());
    }
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        // The callback holds a Ref and checks it, since the tutorial may be gone by the time the
        // fade ends.
        Engine::Ref<BaseHandTutorial> self(this);
        UiTweens::Fade(*group, 1.f, CanvasFadeSeconds).SetId(GroupId()).OnComplete([self] {
            if (BaseHandTutorial* tutorial = self.Get()) {
                tutorial->PlayAnimation(true, false);
            }
        });
    }
}

// A press while the tutorial is still appearing is not its first press: it stays subscribed.
void BaseHandTutorial::OnFirstInput(const FirstInputEvent&) {
    if (!IsVisible()) {
        return;
    }
    // Both are needed: the task may be waiting to start the next animation, and the tweens may be
    // moving the hand or still fading the canvas in.
    StopAllTasks();
    KillGroup();
    Disappear({}, {}, false);
    Windows::FlowLink::StartGame();
    EventManager::UnregisterHandler<&BaseHandTutorial::OnFirstInput>(this);
}

void BaseHandTutorial::OnDisappearingComplete() {
    // A fade-in still running would pull alpha towards 1 against the fade-out, and its completion
    // would start the hand again.
    KillGroup();
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        Engine::Ref<BaseHandTutorial> self(this);
        UiTweens::Fade(*group, 0.f, CanvasFadeSeconds).SetId(GroupId()).OnComplete([self] {
            if (BaseHandTutorial* tutorial = self.Get()) {
                tutorial->SetDefaults();
                Engine::ObjectPool::Of(tutorial->GetEngine()).Despawn(tutorial->GetSceneObject());
            }
        });
    }
}

// Clears what an earlier use left behind: tweens, alpha and the prompt mark. UseAsPrompt must
// therefore follow the spawn, not precede it.
void BaseHandTutorial::OnSpawn() {
    KillGroup();
    SetDefaults();
    isPrompt = false;
}

void BaseHandTutorial::OnDespawn() {
    KillGroup();
    SetDefaults();
    isPrompt = false;
}

void BaseHandTutorial::OnPointerDown(Engine::PointerEventData&) {}

void BaseHandTutorial::KillGroup() {
    // Without a hand rect the group id would be made from null and name no particular tutorial, so
    // nothing is killed.
    if (auto* tweens = GetEngine().GetModule<Engine::TweenEngine>(); tweens && handRectTransform) {
        tweens->KillId(GroupId());
    }
}

// Stopping the tasks first keeps a waiting start from running beside the new one. With the default
// delayBetweenLoops the hand starts after 0.5 s if delay is true, and after a wait of 0 s if not.
void BaseHandTutorial::PlayAnimation(bool isFirst, bool delay) {
    float delayTime = delay ? delayBetweenLoops : 0.f;
    StopAllTasks();
    StartTask(DelayedAnimation(delayTime, isFirst));
}

Engine::Task BaseHandTutorial::DelayedAnimation(float seconds, bool isFirst) {
    co_await Engine::Seconds(seconds);
    PlayTutorialAnimation(isFirst);
}

} // namespace BrindleGames::Tutorial
