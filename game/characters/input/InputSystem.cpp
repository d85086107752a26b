/*
 * Lets pointer calls through to the matching callback list only while canGetInput is true. Three
 * events drive the state: a loaded level rearms the first-press announcement, the tutorial's
 * appearance opens the gate, and the level's unload closes it. Start hands this system to the
 * input canvas, which is what makes the canvas forward its events here.
 */
#include "game/characters/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "game/characters/input/InputCanvas.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelEvents.h"

namespace BrindleGames::GamePlay::Characters::Inputs {

using EventSystem::EventManager;

void InputSystem::Initialize() {
    BaseSystem::Initialize();
    EventManager::RegisterHandler<&InputSystem::OnLevelLoaded>(this);
    EventManager::RegisterHandler<&InputSystem::OnLevelUnloaded>(this);
    EventManager::RegisterHandler<&InputSystem::OnTutorialAppearingCompleted>(this);
}

void InputSystem::DeInitialize() {
    BaseSystem::DeInitialize();
    EventManager::UnregisterHandler<&InputSystem::OnLevelLoaded>(this);
    EventManager::UnregisterHandler<&InputSystem::OnLevelUnloaded>(this);
    EventManager::UnregisterHandler<&InputSystem::OnTutorialAppearingCompleted>(this);
}

void InputSystem::Start() {
    if (InputCanvas* canvas = GetInputCanvas()) {
        canvas->SetCanvasProperties(this);
    }
}

InputCanvas* InputSystem::GetInputCanvas() {
    if (!_inputCanvas) {
        _inputCanvas = GetEngine().FindFirstOfType<InputCanvas>();
    }
    return _inputCanvas.Get();
}

// Loading does not open the gate: presses made before the tutorial has appeared are dropped and do
// not use up the first-press announcement.
void InputSystem::OnLevelLoaded(const Levels::LevelLoadedEvent&) { isFirstInputGiven = false; }

// The gate holds back releases too, so a finger still down at this moment gives subscribers no
// OnUp or OnPanEnded.
void InputSystem::OnLevelUnloaded(const Levels::LevelUnloadedEvent&) { canGetInput = false; }

void InputSystem::OnTutorialAppearingCompleted(const Events::TutorialAppearingCompletedEvent&) { canGetInput = true; }

// The first-press event is handled to the end before OnDown, so that a handler subscribing to
// OnDown while the game starts still gets this very press.
void InputSystem::PointerDown() {
    if (!canGetInput) {
        return;
    }
    FirstInputCheck();
    OnDown.Invoke();
}

void InputSystem::PointerUp() {
    if (canGetInput) {
        OnUp.Invoke();
    }
}

void InputSystem::PointerClick(Engine::Vec2 point) {
    if (canGetInput) {
        OnTap.Invoke(point);
    }
}

void InputSystem::DragStart(Engine::Vec2 delta) {
    if (canGetInput) {
        OnPanBegan.Invoke(delta);
    }
}

void InputSystem::DragExecuting(Engine::Vec2 delta) {
    if (canGetInput) {
        OnPanExecuting.Invoke(delta);
    }
}

void InputSystem::DragEnd(Engine::Vec2 delta) {
    if (canGetInput) {
        OnPanEnded.Invoke(delta);
    }
}

// Does not look at canGetInput itself; PointerDown has checked it already. After the first
// announcement, later presses skip the event until another level loads.
void InputSystem::FirstInputCheck() {
    if (!isFirstInputGiven) {
        EventManager::Send(Events::FirstInputEvent::Create());
        isFirstInputGiven = true;
    }
}

} // namespace BrindleGames::GamePlay::Characters::Inputs
