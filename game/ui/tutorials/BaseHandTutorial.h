// The base of the hand tutorials: a pooled window that shows what to do at the start of a level,
// opens input once it has appeared and starts the game on the level's first press.
#pragma once

#include "engine/pool/ObjectPool.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/windows/BaseWindow.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace BrindleGames::Levels {
class LevelLoadedEvent;
class LevelUnloadedEvent;
} // namespace BrindleGames::Levels
namespace BrindleGames::GamePlay::Characters::Inputs::Events {
class FirstInputEvent;
}

namespace BrindleGames::Tutorial {

// Marks the windows that are hand tutorials.
class IHandTutorial : public virtual Windows::IWindow {};

class BaseHandTutorial : public Windows::BaseWindow,
                         public IHandTutorial,
                         public Engine::IPoolListener,
                         public Engine::IPointerDownHandler {
public:
    // Editor-set.
    Engine::Ref<Engine::Image> handImage;
    // Moved and scaled; also the id that groups all of this tutorial's tweens.
    Engine::Ref<Engine::RectTransform> handRectTransform;
    Engine::Ref<Engine::RectTransform> textRectTransform;
    Engine::Ref<Engine::Text> text;
    float duration = 1.f;
    float delayBetweenLoops = 0.5f;
    Engine::Ease ease = Engine::Ease::InOutSine;

    float Duration() const { return duration; }
    float DelayBetweenLoops() const { return delayBetweenLoops; }
    Engine::Ease Ease() const { return ease; }

    void OnSpawn() override;
    void OnDespawn() override;
    // Presses on the tutorial's own graphics do nothing.
    void OnPointerDown(Engine::PointerEventData& data) override;

    void OnDestroy() override;
    void OnLevelLoaded(const Levels::LevelLoadedEvent& event);
    void OnLevelUnloaded(const Levels::LevelUnloadedEvent& event);
    void OnFirstInput(const GamePlay::Characters::Inputs::Events::FirstInputEvent& event);

    // Shows this tutorial as a prompt during play rather than as the level's gate: its appearing is
    // announced as TutorialPromptAppearingCompletedEvent (which opens nothing) and the level's first
    // press does not start the game through it. Call before showing it; back in the pool it is a
    // gate again.
    void UseAsPrompt();
    bool IsPrompt() const { return isPrompt; }

    virtual void SetDefaults();
    virtual void PlayAnimation(bool isFirst, bool delay);
    virtual void PlayTutorialAnimation(bool isFirst) = 0;

protected:
    void Initialize() override;
    void OnPreAppear() override;
    void OnAppearingComplete() override;
    void OnDisappearingComplete() override;

    // The id of this tutorial's tween group.
    Engine::TweenId GroupId() const { return Engine::TweenId(handRectTransform.Get()); }
    void KillGroup();

private:
    Engine::Task DelayedAnimation(float seconds, bool isFirst);

    bool isPrompt = false;
};

} // namespace BrindleGames::Tutorial
