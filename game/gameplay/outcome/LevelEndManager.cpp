/*
 * Listens for events and turns them into a won or failed game. The spawn event supplies the
 * shopper and her follower, which must both be known before the level end is triggered. That
 * trigger either fails the game or sends the guy to the platform and the shopper up the stairs;
 * her climb later reports back through one of two events. Both of those win, and they differ in
 * the flag passed to the win animation and in what happens to the guy.
 */
#include "game/gameplay/outcome/LevelEndManager.h"

#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/GameStateSystem.h"
#include "game/framework/Brindle.h"
#include "game/gameplay/CharacterParts.h"
#include "game/gameplay/stairs/LevelEnd.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace BrindleGames::GamePlay::Managers {

using EventSystem::EventManager;

// Each handler registered here needs its pair in OnDisable, or the event manager would keep
// calling this object while it is disabled.
void LevelEndManager::OnEnable() {
    EventManager::RegisterHandler<&LevelEndManager::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnGamePlaying>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnSuspectFinishedSuccessfully>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnLevelEndTriggered>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnGuyAtTopPlatform>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnCharacterAtTopPlatform>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnCharacterReachedLevelEndTop>(this);
    EventManager::RegisterHandler<&LevelEndManager::OnCharacterCannotReachLevelEndTop>(this);
}

void LevelEndManager::OnDisable() {
    EventManager::UnregisterHandler<&LevelEndManager::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnSuspectFinishedSuccessfully>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnLevelEndTriggered>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnGuyAtTopPlatform>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnCharacterAtTopPlatform>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnCharacterReachedLevelEndTop>(this);
    EventManager::UnregisterHandler<&LevelEndManager::OnCharacterCannotReachLevelEndTop>(this);
}

// The flag starts false, so a level end touched before the playing event arrives is ignored.
void LevelEndManager::Initialize(const Levels::LevelData& data) {
    (void)data;
    isGamePlaying = false;
}

void LevelEndManager::DeInitialize() { isGamePlaying = false; }

void LevelEndManager::OnCharacterSpawned(const LevelCreation::Events::CharacterSpawnedEvent& e) {
    characterFollower = e.CharacterFollower();
    character = e.Character();
}

void LevelEndManager::OnGamePlaying(const GameStates::GamePlayingEvent&) { isGamePlaying = true; }
void LevelEndManager::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { isGamePlaying = false; }

// Does nothing when there is no game state system; FailGame behaves the same way.
void LevelEndManager::WinGame() {
    if (auto* states = Brindle::GetSystem<GameStates::GameStateSystem>()) {
        states->WinGame();
    }
}

void LevelEndManager::FailGame() {
    if (auto* states = Brindle::GetSystem<GameStates::GameStateSystem>()) {
        states->FailGame();
    }
}

// Searches the scene only while the stored reference is empty. The result can still be null, so
// callers test it.
Characters::BaseGuy* LevelEndManager::Guy() {
    if (!_guy) {
        _guy = GetEngine().FindFirstOfType<Characters::BaseGuy>();
    }
    return _guy.Get();
}

// Unlike Guy(), a missing level end is an error here: the caller gets a reference and has nothing
// to test.
DesignElements::LevelEnds::LevelEnd& LevelEndManager::LevelEnd() {
    if (!_levelEnd) {
        _levelEnd = GetEngine().FindFirstOfType<DesignElements::LevelEnds::LevelEnd>();
        if (!_levelEnd) {
            throw std::runtime_error("no LevelEnd in the scene");
        }
    }
    return *_levelEnd;
}

// Asked for only after the fail check, so a level that fails at its end never needs the platform.
Engine::Transform& LevelEndManager::TopPlatformTransform() {
    if (!_topPlatform) {
        _topPlatform = GetEngine().FindFirstOfType<DesignElements::LevelEnds::BaseTopPlatform>();
        if (!_topPlatform) {
            throw std::runtime_error("no top platform in the scene");
        }
    }
    return _topPlatform->GetTransform();
}

// Being const, this cannot call Guy(), which may search and store. It asks the follower for the
// guy and uses the stored one only when there is no follower. One occupied slot on either side is
// enough; no guy or no followers controller counts as no girl.
bool LevelEndManager::CheckForGameFail() const {
    const Characters::BaseGuy* guy = characterFollower ? characterFollower->Guy() : _guy.Get();
    const Characters::GuyFollowersController* followers = guy ? guy->FollowersController() : nullptr;
    return followers && (followers->RightFollowers().AnyOccupied() || followers->LeftFollowers().AnyOccupied());
}

void LevelEndManager::OnSuspectFinishedSuccessfully(const Events::SuspectFinishedSuccessfullyEvent&) { FailGame(); }

void LevelEndManager::OnLevelEndTriggered(const DesignElements::Events::LevelEndTriggeredEvent&) {
    if (!isGamePlaying) {
        return;
    }
    Characters::BaseCharacterFollower* follower = characterFollower.Get();
    Characters::BaseCharacter* shopper = character.Get();
    if (!follower || !shopper) {
        throw std::runtime_error("the level end was reached without a shopper and her follower");
    }
    DesignElements::LevelEnds::StepsController* steps = LevelEnd().StepsController();
    // Null steps become a count of 0, which the climb treats as ending at the foot.
    const int maxStepCount = steps ? steps->TotalStepCount() : 0;
    // Bags beyond the stair count are not used: 7 bags on 5 stairs give 5, which reaches the top,
    // while 3 bags give 3 and stop short.
    const int availableSlotCount = std::min(Characters::CarriedBagCount(*shopper), maxStepCount);
    // Comes before the fail check, so the follower hears of the level end whichever way the level
    // goes.
    if (follower->MovementController()) {
        follower->MovementController()->LevelEndTriggered();
    }
    // Has to come before the platform move and the climb, since a failed level must start neither
    // of them.
    if (CheckForGameFail()) {
        FailGame();
        return;
    }
    if (follower->MovementController() && follower->GuyTransform()) {
        follower->MovementController()->MoveToTopPlatform(TopPlatformTransform(), *follower->GuyTransform());
    }
    if (Characters::BaseGuy* guy = follower->Guy(); guy && guy->AnimatorController()) {
        guy->AnimatorController()->LevelEndTriggered();
    }
    // Both counts are passed because the climb compares them to decide between the kick and the
    // early stop.
    if (shopper->MovementController()) {
        shopper->MovementController()->LevelEndTriggered(availableSlotCount, maxStepCount);
    }
}

void LevelEndManager::OnGuyAtTopPlatform(const DesignElements::Events::GuyAtTopPlatformEvent&) {
    if (Characters::BaseGuy* guy = Guy(); guy && guy->AnimatorController()) {
        guy->AnimatorController()->ArrivedTopPlatform();
    }
}

// The shopper and the guy are handled separately, so one of them missing does not keep the other
// from reacting, and the game is won even without either.
void LevelEndManager::OnCharacterReachedLevelEndTop(const Characters::Events::CharacterReachedLevelEndTopEvent&) {
    WinGame();
    if (character) {
        if (auto* animator = Characters::AnimatorOf(*character)) {
            animator->Win(false);
        }
    }
    if (Characters::BaseGuy* guy = Guy(); guy && guy->PhysicsController()) {
        guy->PhysicsController()->EnableRagdoll();
    }
}

// Running out of bags, a level without stairs and an abandoned climb all arrive here, and all
// still win. No kick has taken place, so the guy's physics are left alone.
void LevelEndManager::OnCharacterCannotReachLevelEndTop(const Characters::Events::CharacterCannotReachLevelEndTopEvent&) {
    WinGame();
    if (character) {
        if (auto* animator = Characters::AnimatorOf(*character)) {
            animator->Win(true);
        }
    }
}

} // namespace BrindleGames::GamePlay::Managers
