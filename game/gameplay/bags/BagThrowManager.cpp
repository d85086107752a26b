/*
 * Turns game events into a few flags and a timer, and takes bags off the shopper's stack when they
 * allow it. Update counts frame time only while play is on, she is walking and no suspicion,
 * disguise or level end blocks it, then calls CheckForThrowing after each full throwPeriod. That
 * attempt draws a girl from currentFlirtingGirls, which the chase and dismissal events maintain,
 * and leaves the flight to the bag's movement controller. The stairs take a second path:
 * OnCharacterStairBagDropped acts directly on its event and reads neither flags nor timer. Both
 * paths need the character that CharacterSpawnedEvent delivers.
 */
#include "game/gameplay/bags/BagThrowManager.h"

#include "engine/core/Engine.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/gameplay/CharacterParts.h"
#include "game/gameplay/bags/CharacterDummyBagController.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/stairs/LevelEnd.h"
#include "game/gameplay/suspicion/SuspectManager.h"
#include "game/utilities/ListExtentions.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace BrindleGames::GamePlay::Managers {

using EventSystem::EventManager;

void BagThrowManager::OnEnable() {
    EventManager::RegisterHandler<&BagThrowManager::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnGamePlaying>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnLevelEndTriggered>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnInputStarted>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnInputEnded>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnDisguiseStarted>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnDisguiseEnded>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnGirlDoneChasing>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnGirlDismissed>(this);
    EventManager::RegisterHandler<&BagThrowManager::OnCharacterStairBagDropped>(this);
}

// Mirrors OnEnable entry by entry: a handler added to one needs its counterpart in the other.
void BagThrowManager::OnDisable() {
    EventManager::UnregisterHandler<&BagThrowManager::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnLevelEndTriggered>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnInputStarted>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnInputEnded>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnDisguiseStarted>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnDisguiseEnded>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnGirlDoneChasing>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnGirlDismissed>(this);
    EventManager::UnregisterHandler<&BagThrowManager::OnCharacterStairBagDropped>(this);
}

// Resets flags and timer only; the girl list, the shopper and the cached scene references stay, so
// callers that end a level clear the list themselves.
void BagThrowManager::ClearFlags() {
    isGamePlaying = false;
    isSuspecting = false;
    isDisguising = false;
    isMoving = false;
    isLevelEndReached = false;
    currentDuration = 0.f;
}

// The list goes with the flags: a girl left on it from the last level is a pooled object that
// may stand in this one under a new record.
void BagThrowManager::Initialize(const Levels::LevelData& data) {
    (void)data;
    ClearFlags();
    currentFlirtingGirls.clear();
}

void BagThrowManager::DeInitialize() {
    ClearFlags();
    currentFlirtingGirls.clear();
}

void BagThrowManager::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) {
    character = e.Character();
}
void BagThrowManager::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    isGamePlaying = true;
}

void BagThrowManager::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) {
    isGamePlaying = false;
    isMoving = false;
    currentFlirtingGirls.clear();
}

// Input stops at the level end without a release, so the walk ends here; the climb still counts as
// play, and a girl the guy passes on the stairs must not draw a bag the stairs are waiting for.
void BagThrowManager::OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent&) {
    isLevelEndReached = true;
    isMoving = false;
    currentDuration = 0.f;
}

void BagThrowManager::OnInputStarted(const Characters::Inputs::Events::InputStartedEvent&) {
    // A press that comes before play starts, or after the level end, is ignored; she counts as
    // walking only from the next InputStartedEvent.
    if (isGamePlaying && !isLevelEndReached) {
        isMoving = true;
    }
}

void BagThrowManager::OnInputEnded(const Characters::Inputs::Events::InputEndedEvent&) {
    // The timer is kept, so stopping pauses the count: with throwPeriod 1, walking 0.6 s, standing
    // still and walking another 0.4 s makes a throw due.
    isMoving = false;
}

void BagThrowManager::OnSuspectStarted(const Events::SuspectStartedEvent&) {
    isSuspecting = true;
    // Time walked so far is lost, and Update adds nothing while isSuspecting is set, so the next
    // throw is a full throwPeriod of walking away once the suspicion is over.
    currentDuration = 0.f;
}

void BagThrowManager::OnSuspectFinishedUnsuccesfully(const Events::SuspectFinishedUnsuccesfullyEvent&) {
    isSuspecting = false;
    currentDuration = 0.f;
}

void BagThrowManager::OnDisguiseStarted(const Events::DisguiseStartedEvent&) {
    // Unlike a suspicion, a disguise leaves currentDuration alone: the count goes on from where it
    // stood when the disguise ends.
    isDisguising = true;
}
void BagThrowManager::OnDisguiseEnded(const Events::DisguiseEndedEvent&) {
    isDisguising = false;
}

// Only during play: the list was emptied when play ended, and an arrival after that is no target.
void BagThrowManager::OnGirlDoneChasing(const DesignElements::Events::GirlDoneChasingEvent& e) {
    // A girl may be listed only once. A second entry would double her chance of being drawn, and
    // OnGirlDismissed, which erases one entry, would leave the other behind.
    if (isGamePlaying && e.Girl() &&
        std::find(currentFlirtingGirls.begin(), currentFlirtingGirls.end(), e.Girl()) ==
            currentFlirtingGirls.end()) {
        currentFlirtingGirls.push_back(e.Girl());
    }
}

void BagThrowManager::OnGirlDismissed(const DesignElements::Events::GirlDismissedEvent& e) {
    auto it = std::find(currentFlirtingGirls.begin(), currentFlirtingGirls.end(), e.Girl());
    if (it != currentFlirtingGirls.end()) {
        currentFlirtingGirls.erase(it);
    }
}

void BagThrowManager::Update() {
    if (!isGamePlaying || isSuspecting || isDisguising || !isMoving || isLevelEndReached) {
        return;
    }
    currentDuration += GetEngine().GetTime().deltaTime;
    if (currentDuration >= throwPeriod) {
        // Reset before the attempt and whatever its result: a refused throw is not retried on the
        // next frame but waits another full period. The overshoot is dropped too, so 1.02 s with a
        // period of 1 restarts at 0, not 0.02.
        currentDuration = 0.f;
        CheckForThrowing();
    }
}

float BagThrowManager::RemainingTimeForNextSuspect() {
    // Looked up on first use and again whenever the reference has become empty, so the scene is
    // not searched on every attempt.
    if (!_suspectManager) {
        _suspectManager = GetEngine().FindFirstOfType<SuspectManager>();
    }
    // Without a manager no suspicion can be due; the largest float keeps the
    // MinRemainingTimeForThrow test from refusing the throw.
    return _suspectManager ? _suspectManager->RemainingTimeForNextSuspect()
                           : std::numeric_limits<float>::max();
}

bool BagThrowManager::CheckForThrowing() {
    Characters::BaseCharacter* shopper = character.Get();
    // Everything that can refuse the throw is tested before anything changes, so false leaves
    // stack and girls untouched. The shopper is checked before she is dereferenced, and the count
    // before GetLatest, which throws on an empty stack. With 0.4 s left until the next suspicion
    // the throw is refused, with 0.5 s it goes ahead.
    if (isLevelEndReached || !shopper || Characters::CarriedBagCount(*shopper) < 1 || currentFlirtingGirls.empty() ||
        RemainingTimeForNextSuspect() < MinRemainingTimeForThrow) {
        return false;
    }
    Characters::CharacterDummyBagController& stack = Characters::DummyBagsOf(*shopper);
    // GetLatest also removes the bag from the stack, so from here on the throw has to be carried
    // through.
    DesignElements::ShoppingBags::BaseDummyShoppingBag& bag = stack.GetLatest();
    DesignElements::Girls::BaseGirl* girl =
        Utilities::Extentions::ListExtentions::GetRandom(currentFlirtingGirls, GetEngine().GetRandom());
    if (auto* animator = Characters::AnimatorOf(*shopper)) {
        animator->Throw();
    }
    // The hit comes only after the wait in the hand and the flight, and the girl may be gone by
    // then. The callback therefore holds a checked reference to her health instead of a raw
    // pointer.
    Engine::Ref<DesignElements::Girls::BaseGirlHealthController> health(girl->HealthController());
    if (auto* movement = bag.MovementController()) {
        movement->Throw(girl->HeadTransform(), stack.RightHandTransform(), [health](int change) {
            if (health) {
                health->ChangeHealth(change);
            }
        });
    }
    EventManager::Send(DesignElements::Events::DummyShoppingBagThrowStartedEvent::Create(&bag, girl));
    return true;
}

DesignElements::LevelEnds::LevelEnd& BagThrowManager::LevelEnd() {
    if (!_levelEnd) {
        _levelEnd = GetEngine().FindFirstOfType<DesignElements::LevelEnds::LevelEnd>();
        // A scene without a LevelEnd cannot serve the stairs at all, so this throws rather than
        // returning null; callers may use the result unchecked.
        if (!_levelEnd) {
            throw std::runtime_error("no LevelEnd in the scene");
        }
    }
    return *_levelEnd;
}

void BagThrowManager::OnCharacterStairBagDropped(const Characters::Events::CharacterStairBagDroppedEvent& e) {
    Characters::BaseCharacter* shopper = character.Get();
    if (!shopper) {
        throw std::runtime_error("a stair bag was dropped without a shopper");
    }
    // The girl first: a hand-over that cannot happen leaves the bag on the stack, not in mid-air.
    DesignElements::LevelEnds::StepsController* steps = LevelEnd().StepsController();
    // A missing steps controller and a step without a girl both end up as null here and share the
    // error below.
    DesignElements::LevelEnds::BaseStepGirl* stepGirl = steps ? steps->GetStepGirl(e.StepNumber()) : nullptr;
    if (!stepGirl) {
        throw std::runtime_error("stair " + std::to_string(e.StepNumber()) + " has no step girl");
    }
    DesignElements::ShoppingBags::BaseDummyShoppingBag& bag = Characters::DummyBagsOf(*shopper).GetLatest();
    if (auto* movement = bag.MovementController()) {
        movement->StepGirlThrow(stepGirl->HeadTransform());
    }
}

} // namespace BrindleGames::GamePlay::Managers
