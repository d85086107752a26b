/*
 * Turns finger input into hiding and showing the shopper. The spawn event supplies the shopper and
 * the game state events open and close the gate for input; a lifted finger then leads to Disguise
 * and a new touch to Undisguise. Both act on the shopper's bag and state controller and finish by
 * sending an event. The public methods do not check the playing flag themselves, only the input
 * handlers do.
 */
#include "game/gameplay/suspicion/DisguiseManager.h"

#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/gameplay/CharacterParts.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/suspicion/DisguiseBag.h"

namespace BrindleGames::GamePlay::Managers {

using EventSystem::EventManager;

void DisguiseManager::OnEnable() {
    EventManager::RegisterHandler<&DisguiseManager::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&DisguiseManager::OnGamePlaying>(this);
    EventManager::RegisterHandler<&DisguiseManager::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&DisguiseManager::OnInputEnded>(this);
    EventManager::RegisterHandler<&DisguiseManager::OnInputStarted>(this);
}

void DisguiseManager::OnDisable() {
    EventManager::UnregisterHandler<&DisguiseManager::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&DisguiseManager::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&DisguiseManager::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&DisguiseManager::OnInputEnded>(this);
    EventManager::UnregisterHandler<&DisguiseManager::OnInputStarted>(this);
}

// The shopper reference is not touched here; it changes only when a CharacterSpawnedEvent arrives.
void DisguiseManager::Initialize(const Levels::LevelData& data) {
    (void)data;
    isGamePlaying = false;
    isDisguising = false;
}

void DisguiseManager::DeInitialize() {
    isGamePlaying = false;
    isDisguising = false;
}

void DisguiseManager::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) { character = e.Character(); }

void DisguiseManager::OnGamePlaying(const GameStates::GamePlayingEvent&) { isGamePlaying = true; }
void DisguiseManager::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { isGamePlaying = false; }

void DisguiseManager::OnInputEnded(const Characters::Inputs::Events::InputEndedEvent&) {
    // Input outside play is dropped, not stored: a finger lifted before play starts does not hide
    // her later.
    if (isGamePlaying) {
        Disguise();
    }
}

void DisguiseManager::OnInputStarted(const Characters::Inputs::Events::InputStartedEvent&) {
    if (isGamePlaying) {
        Undisguise();
    }
}

void DisguiseManager::Disguise() {
    Characters::BaseCharacter* shopper = character.Get();
    if (!shopper) {
        return;
    }
    Characters::Animations::BaseCharacterAnimatorController* animator = Characters::AnimatorOf(*shopper);
    // Leaves before the flag is set, so with 0 bags IsDisguising() stays as it was, the bag stays
    // shut and no DisguiseStartedEvent goes out.
    if (Characters::CarriedBagCount(*shopper) <= 0) {
        if (animator) {
            animator->Idle();
        }
        return;
    }
    isDisguising = true;
    if (animator) {
        animator->Disguise();
    }
    if (auto* disguiseBag = Characters::DisguiseBagOf(*shopper)) {
        disguiseBag->Disguise();
    }
    if (auto* state = shopper->StateController()) {
        state->Disguise();
    }
    // Sent last, so handlers find the flag, the bag and the state already changed. The count test
    // above keeps this line from being reached with nothing carried.
    EventManager::Send(Events::DisguiseStartedEvent::Create(&Characters::DummyBagsOf(*shopper).GetLatest()));
}

void DisguiseManager::Undisguise() {
    // Cleared before the shopper is looked up, so the flag drops even when there is no shopper.
    isDisguising = false;
    Characters::BaseCharacter* shopper = character.Get();
    if (!shopper) {
        return;
    }
    if (auto* disguiseBag = Characters::DisguiseBagOf(*shopper)) {
        disguiseBag->Undisguise();
    }
    if (auto* state = shopper->StateController()) {
        state->Undisguise();
    }
    // Sent whether or not a disguise was under way. After a lift with 0 bags the next touch still
    // gets here, so handlers must accept an end without a start.
    EventManager::Send(Events::DisguiseEndedEvent::Create());
}

} // namespace BrindleGames::GamePlay::Managers
