/*
 * Drives the framing distance of a virtual camera during a level. In ordinary play Update
 * recomputes it from the sideways gap between the character and the guy, while suspicion, the
 * level end and a win start a timed blend that adds to the current distance. Flags set by the
 * event handlers decide whether Update may write the distance. The spawn event has to arrive
 * before Initialize, because Initialize is where the two targets are handed to the camera.
 */
#include "game/characters/cameras/CameraRigController.h"

#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/EventManager.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace BrindleGames::Cameras {

using EventSystem::EventManager;

void CameraRigController::Awake() {
    virtualCamera = GetComponent<Engine::VirtualCamera>();
    if (virtualCamera) {
        framingBody = &virtualCamera->Body();
        // The authored distance and damping are kept here because later code overwrites both on
        // the body; Initialize restores them from these copies.
        defaultDistance = framingBody->cameraDistance;
        defaultDamping = framingBody->Damping();
    }
    minDistance = defaultDistance;
}

void CameraRigController::OnEnable() {
    EventManager::RegisterHandler<&CameraRigController::OnCharacterSpawned>(this);
    EventManager::RegisterHandler<&CameraRigController::OnGamePlaying>(this);
    EventManager::RegisterHandler<&CameraRigController::OnGamePlayingEnd>(this);
    EventManager::RegisterHandler<&CameraRigController::OnSuspectStarted>(this);
    EventManager::RegisterHandler<&CameraRigController::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::RegisterHandler<&CameraRigController::OnLevelEndTriggered>(this);
    EventManager::RegisterHandler<&CameraRigController::OnGameWon>(this);
}

// Mirrors OnEnable handler by handler; one added there needs its counterpart here, or its
// registration outlasts the enabled state.
void CameraRigController::OnDisable() {
    EventManager::UnregisterHandler<&CameraRigController::OnCharacterSpawned>(this);
    EventManager::UnregisterHandler<&CameraRigController::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&CameraRigController::OnGamePlayingEnd>(this);
    EventManager::UnregisterHandler<&CameraRigController::OnSuspectStarted>(this);
    EventManager::UnregisterHandler<&CameraRigController::OnSuspectFinishedUnsuccesfully>(this);
    EventManager::UnregisterHandler<&CameraRigController::OnLevelEndTriggered>(this);
    EventManager::UnregisterHandler<&CameraRigController::OnGameWon>(this);
}

void CameraRigController::Initialize() {
    isGamePlaying = isLevelEnd = isSuspecting = false;
    if (virtualCamera) {
        // A target that is absent is passed as null, which clears whatever the camera held from
        // the previous level.
        virtualCamera->SetFollow(character ? &character->GetTransform() : nullptr);
        virtualCamera->SetLookAt(guy ? &guy->GetTransform() : nullptr);
    }
    if (framingBody) {
        framingBody->cameraDistance = defaultDistance;
        framingBody->SetDamping(defaultDamping);
    }
    minDistance = defaultDistance;
}

void CameraRigController::DeInitialize() {
    // A blend still running would go on writing the distance after the level has ended.
    StopAllTasks();
    isGamePlaying = isLevelEnd = isSuspecting = false;
    if (framingBody) {
        // The damping stays at zero until Initialize puts defaultDamping back.
        framingBody->SetDamping(Engine::Vec3(0.f));
    }
}

// With minDistance 10, edgeDistanceAddition 4 and maxCharacterDistance 3, a gap of 1.5 gives 12
// and a gap of 3 gives 14. A gap of 6 gives 18, since maxCharacterDistance sets the scale and is
// no limit. The side she strays to makes no difference.
float CameraRigController::DistanceFor(float characterX, float guyX) const {
    return minDistance + edgeDistanceAddition * std::fabs(characterX - guyX) / maxCharacterDistance;
}

void CameraRigController::Update() {
    // During suspicion and after the level end the distance belongs to the blends, which Update
    // would otherwise overwrite.
    if (!isGamePlaying || isLevelEnd || isSuspecting || !framingBody || !character || !guy) {
        return;
    }
    framingBody->cameraDistance = DistanceFor(character->GetTransform().Position().x, guy->GetTransform().Position().x);
}

void CameraRigController::OnCharacterSpawned(const GamePlay::LevelCreation::Events::CharacterSpawnedEvent& e) {
    character = e.Character() ? &e.Character()->GetSceneObject() : nullptr;
    Engine::Transform* guyTransform = e.CharacterFollower() ? e.CharacterFollower()->GuyTransform() : nullptr;
    guy = guyTransform ? &guyTransform->GetSceneObject() : nullptr;
}

void CameraRigController::OnGamePlaying(const GameStates::GamePlayingEvent&) { isGamePlaying = true; }
void CameraRigController::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { isGamePlaying = false; }

void CameraRigController::OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent&) {
    isSuspecting = true;
    StartBlend(suspectDistanceAddition, 0.5f);
}

void CameraRigController::OnSuspectFinishedUnsuccesfully(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent&) {
    // There is no blend back: once play allows it, Update sets the distance straight from the
    // positions again.
    isSuspecting = false;
}

void CameraRigController::OnLevelEndTriggered(const GamePlay::DesignElements::Events::LevelEndTriggeredEvent&) {
    if (!isGamePlaying) {
        return;
    }
    isLevelEnd = true;
    if (virtualCamera) {
        // The camera stops aiming at the guy from here on; Initialize sets the target again.
        virtualCamera->SetLookAt(nullptr);
    }
    StartBlend(levelEndDistanceAddition, 2.f);
}

void CameraRigController::OnGameWon(const GameStates::GameWonEvent&) { StartBlend(winlevelEndDistanceAddition, 0.5f); }

void CameraRigController::StartBlend(float addition, float duration) {
    StopAllTasks();
    // Starting from the distance reached so far avoids a jump when one blend cuts off another. If
    // a level-end blend from 10 to 16 is stopped at 13 by a win that adds 3, the new blend runs
    // from 13 to 16.
    float current = CameraDistance();
    StartTask(DistanceBlend(current, current + addition, duration));
}

Engine::Task CameraRigController::DistanceBlend(float start, float end, float duration) {
    for (float t = 0.f; t < duration; t += GetEngine().GetTime().deltaTime) {
        if (framingBody) {
            framingBody->cameraDistance = Engine::Lerp(start, end, t / duration);
        }
        co_await Engine::EndOfFrame();
    }
    if (framingBody) {
        // The loop ends before t reaches duration, so the exact end value is written here. A
        // duration of zero skips the loop and lands on it at once.
        framingBody->cameraDistance = end;
    }
}

} // namespace BrindleGames::Cameras
