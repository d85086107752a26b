/*
 * Measures sideways finger movement while a drag runs and announces presses and releases as
 * events. Initialize clears the state and registers for game events, but input callbacks are
 * connected only when the playing event arrives. OnPanBegan then sets the starting point from
 * which Update measures frame by frame. The end of play or of the level disconnects the callbacks
 * again.
 */
#include "game/characters/shopper/CharacterInputHandler.h"

#include "game/characters/shopper/InputSystemLink.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/InputEvents.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace BrindleGames::GamePlay::Characters::Inputs {

using EventSystem::EventManager;

void BaseCharacterInputHandler::EnableInputs() {
    // The input system's callback lists append without checking for duplicates, so a second
    // subscription would deliver each press twice.
    if (inputsEnabled) {
        return;
    }
    detail::SubscribeInputs(*this);
    inputsEnabled = true;
}

void BaseCharacterInputHandler::DisableInputs() {
    if (!inputsEnabled) {
        return;
    }
    detail::UnsubscribeInputs(*this);
    inputsEnabled = false;
}

// The surface as it is now: the desktop window is resized and the phone turned while playing, and a
// drag is a share of the width the finger moves across.
void CharacterInputHandler::ReadScreenWidth() {
    const float width = static_cast<float>(GetEngine().GetScreen().width);
    // A zero width keeps the previous value, which starts at 1, so the division in Update never
    // has a zero divisor.
    if (width > 0.f) {
        screenWidth = width;
    }
}

void CharacterInputHandler::Awake() { ReadScreenWidth(); }

void CharacterInputHandler::OnDestroy() {
    // The callback lists hold plain pointers to their receivers, so this object must leave them
    // before it is gone.
    DisableInputs();
    UnregisterEvents();
}

Engine::Vec2 CharacterInputHandler::PointerPosition() const { return GetEngine().Input().primaryPosition; }

void CharacterInputHandler::ResetState() {
    deltaXRatio = 0.f;
    lastPosition = Engine::Vec2(0.f);
    isPanning = false;
    isPointerDown = false;
    deltaXChanged = false;
}

void CharacterInputHandler::Initialize() {
    ResetState();
    DisableInputs();
    RegisterEvents();
}

void CharacterInputHandler::DeInitialize() {
    ResetState();
    DisableInputs();
    UnregisterEvents();
}

void CharacterInputHandler::RegisterEvents() {
    EventManager::RegisterHandler<&CharacterInputHandler::OnGamePlaying>(this);
    EventManager::RegisterHandler<&CharacterInputHandler::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&CharacterInputHandler::OnLevelEndTriggered>(this);
}

void CharacterInputHandler::UnregisterEvents() {
    EventManager::UnregisterHandler<&CharacterInputHandler::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&CharacterInputHandler::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&CharacterInputHandler::OnLevelEndTriggered>(this);
}

void CharacterInputHandler::OnGamePlaying(const GameStates::GamePlayingEvent&) { EnableInputs(); }

void CharacterInputHandler::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    DisableInputs();
    isPanning = false;
    isPointerDown = false;
}

void CharacterInputHandler::OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent&) {
    DisableInputs();
    isPanning = false;
    isPointerDown = false;
    deltaXRatio = 0.f;
}

void CharacterInputHandler::OnDown() {
    deltaXRatio = 0.f;
    lastPosition = PointerPosition();
    isPointerDown = true;
    // Sent after the fields are set, so a handler that reads this object sees the pointer as down.
    EventManager::Send(Events::InputStartedEvent::Create());
}

void CharacterInputHandler::OnUp() {
    deltaXRatio = 0.f;
    isPanning = false;
    isPointerDown = false;
    EventManager::Send(Events::InputEndedEvent::Create());
}

void CharacterInputHandler::OnPanBegan(Engine::Vec2) {
    deltaXRatio = 0.f;
    // Taken afresh here, so the distance covered between the press and the start of the drag does
    // not count as a jump in the first measurement.
    lastPosition = PointerPosition();
    isPanning = true;
}

void CharacterInputHandler::OnPanEnded(Engine::Vec2) {
    // Update returns early once panning is off, so the last ratio has to be cleared here.
    deltaXRatio = 0.f;
    isPanning = false;
}

void CharacterInputHandler::Update() {
    if (!isPanning) {
        return;
    }
    ReadScreenWidth();
    Engine::Vec2 p = PointerPosition();
    float dx = p.x - lastPosition.x;
    // Moves on even when the step is below the threshold, so tiny steps do not add up. On a
    // surface 2000 pixels wide with the threshold at 0.001, a 1 pixel step gives 0.0005 and counts
    // as none, while 10 pixels to the left give a ratio of -0.005.
    lastPosition = p;
    if (std::fabs(dx) / screenWidth < panThreshold) {
        deltaXRatio = 0.f;
        deltaXChanged = false;
    } else {
        deltaXRatio = dx / screenWidth;
        deltaXChanged = true;
    }
}

} // namespace BrindleGames::GamePlay::Characters::Inputs
