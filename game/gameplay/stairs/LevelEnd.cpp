/*
 * Builds the staircase at the end of the track out of pooled stairs and a top platform, and
 * announces once per placement that the guy has walked into it. LevelEnd places itself first, then
 * has the stairs built, then the platform, which needs the finished stair count and the last
 * stair's material. Each controller keeps a list of the instances it took and returns them to the
 * pool on DeInitialize. During the climb, stair indices from outside are checked against the built
 * list, and a dropped bag is passed on to the girl controller of its stair.
 */
#include "game/gameplay/stairs/LevelEnd.h"

#include "game/characters/guy/Guy.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/gameplay/CurrentLevel.h"
#include "game/levels/LevelData.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"

#include <stdexcept>
#include <string>

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

using EventSystem::EventManager;

namespace {
// Returns a live instance or throws, so callers need no null check. An instance without the wanted
// component goes back to the pool before the throw; otherwise nobody would hold it.
template <class T> T& TakeFromPool(Engine::Engine& engine, const Engine::Template* source, Engine::Transform& parent,
                                   const char* what) {
    if (!source) {
        throw std::runtime_error(std::string("level end has no ") + what + " template");
    }
    Engine::ObjectPool& pool = Engine::ObjectPool::Of(engine);
    Engine::SceneObject& instance = pool.Spawn(*source, &parent, false);
    T* element = instance.GetComponent<T>();
    if (!element) {
        pool.Despawn(instance);
        throw std::runtime_error(std::string("the ") + what + " template carries no element of the expected kind");
    }
    return *element;
}
} // namespace

// --- stairs ---

int StepsController::LevelStepCount() {
    const Levels::LevelData* level = CurrentLevelData();
    return level ? level->LevelEndData().StepCount() : 0;
}

void StepsController::OnEnable() { EventManager::RegisterHandler<&StepsController::OnCharacterStairBagDropped>(this); }
void StepsController::OnDisable() { EventManager::UnregisterHandler<&StepsController::OnCharacterStairBagDropped>(this); }

const Engine::Material* StepsController::MaterialForStep(int index) const {
    if (materials.empty() || index < 0) {
        return nullptr;
    }
    // The list repeats: with 3 materials, index 4 gives 4 % 3 = 1, the second material. Negative
    // indices have already returned, so the cast cannot wrap.
    return materials[static_cast<size_t>(index) % materials.size()];
}

// Stairs are appended, so DeInitialize has to run between two builds; otherwise index 0 would
// still mean the old first stair.
void StepsController::Initialize(Engine::Transform& stepsParent, Engine::Vec3 offset) {
    offsetPerStep = offset;
    const int n = LevelStepCount();
    builtStepCount = n;
    for (int i = 0; i < n; ++i) {
        BaseStep& step = TakeFromPool<BaseStep>(GetEngine(), stepTemplate, stepsParent, "step");
        // Listed before it is initialized, so that DeInitialize still returns it to the pool if
        // its Initialize throws.
        spawnedElements.push_back(&step);
        // The stair's number counts from 1 but its offset from 0: the fifth stair gets number 5
        // and stands 4 offsets from the first.
        step.Initialize(StepInitializer::Create(i + 1, offsetPerStep * static_cast<float>(i), MaterialForStep(i)));
    }
}

void StepsController::DeInitialize() {
    std::vector<BaseStep*> steps;
    // The member list is emptied before any stair is torn down, so code called from the loop sees
    // no stairs and none can be returned twice.
    steps.swap(spawnedElements);
    for (BaseStep* step : steps) {
        step->DeInitialize();
        Engine::ObjectPool::Of(GetEngine()).Despawn(step->GetSceneObject());
    }
}

const Engine::Material* StepsController::GetTopPlatformMaterial() const {
    // The last stair's material; wrapped like the stairs' so that a long staircase stays painted.
    return builtStepCount >= 1 ? MaterialForStep(builtStepCount - 1) : nullptr;
}

BaseStep& StepsController::StepAt(int stepNumber) const {
    if (stepNumber < 0 || stepNumber >= TotalStepCount()) {
        throw std::out_of_range("no stair " + std::to_string(stepNumber) + " among " + std::to_string(TotalStepCount()));
    }
    return *spawnedElements[static_cast<size_t>(stepNumber)];
}

Engine::Vec3 StepsController::GetStepTopPosition(int stepNumber) const {
    // One whole step beyond the stair's own position, then pulled 0.75 back. The climb moves her
    // to this point.
    return StepAt(stepNumber).GetTransform().Position() + offsetPerStep + 0.75f * Engine::Axis::Back;
}

// Null means the stair has no girl controller or its controller has no girl; a bad index throws
// instead.
BaseStepGirl* StepsController::GetStepGirl(int stepNumber) const {
    StepGirlController* controller = StepAt(stepNumber).GirlController();
    return controller ? controller->Girl() : nullptr;
}

void StepsController::OnCharacterStairBagDropped(const Characters::Events::CharacterStairBagDroppedEvent& e) {
    // The climb sends its loop index, so the first stair is 0 here, not the 1 it was initialized
    // with.
    if (StepGirlController* controller = StepAt(e.StepNumber()).GirlController()) {
        controller->StairBagDropped();
    }
}

// --- top platform ---

void TopPlatformController::Initialize(Engine::Transform& stepsParent, Engine::Vec3 offset, int stepCount,
                                       const Engine::Material* material) {
    offsetPerStep = offset;
    BaseTopPlatform& platform = TakeFromPool<BaseTopPlatform>(GetEngine(), topPlatformTemplate, stepsParent, "top platform");
    spawnedElements.push_back(&platform);
    // Stairs take offsets 0 to N - 1, so the platform takes N: with 5 stairs it stands 5 offsets
    // up. A negative count is treated as 0.
    platform.Initialize(TopPlatformInitializer::Create(offsetPerStep * static_cast<float>(stepCount > 0 ? stepCount : 0), material));
}

void TopPlatformController::DeInitialize() {
    std::vector<BaseTopPlatform*> platforms;
    platforms.swap(spawnedElements);
    for (BaseTopPlatform* platform : platforms) {
        platform->DeInitialize();
        Engine::ObjectPool::Of(GetEngine()).Despawn(platform->GetSceneObject());
    }
}

// --- level end ---

void LevelEnd::Awake() {
    collider = GetComponent<Engine::Collider>();
    stepsController = GetComponent<LevelEnds::StepsController>();
    topPlatformController = GetComponent<LevelEnds::TopPlatformController>();
}

void LevelEnd::OnEnable() {
    EventManager::RegisterHandler<&LevelEnd::OnGamePlaying>(this);
    EventManager::RegisterHandler<&LevelEnd::OnGamePlayingEnd>(this);
}

void LevelEnd::OnDisable() {
    EventManager::UnregisterHandler<&LevelEnd::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&LevelEnd::OnGamePlayingEnd>(this);
}

void LevelEnd::SetColliderEnabled(bool value) {
    if (collider) {
        collider->SetEnabled(value);
    }
}

Engine::Transform& LevelEnd::StepsParent() { return stepsParentTransform ? stepsParentTransform->GetTransform() : GetTransform(); }

void LevelEnd::Initialize(std::shared_ptr<const Base::LevelEndInitializer> initializationData) {
    // The base call comes first because the pointer is moved into it; the data is read back
    // through InitializationData() from here on.
    BaseLevelEnd::Initialize(std::move(initializationData));
    isTriggered = false;
    GetTransform().SetPosition(InitializationData()->WorldPosition());
    SetColliderEnabled(true);
    const Engine::Vec3 offset = InitializationData()->OffsetPerStep();
    if (stepsController) {
        stepsController->Initialize(StepsParent(), offset);
    }
    if (topPlatformController) {
        // Must follow the stairs' Initialize, as TotalStepCount() counts stairs already built.
        // Without a stairs controller the platform gets count 0 and no material.
        topPlatformController->Initialize(StepsParent(), offset, stepsController ? stepsController->TotalStepCount() : 0,
                                          stepsController ? stepsController->GetTopPlatformMaterial() : nullptr);
    }
}

void LevelEnd::DeInitialize() {
    SetColliderEnabled(false);
    if (stepsController) {
        stepsController->DeInitialize();
    }
    if (topPlatformController) {
        topPlatformController->DeInitialize();
    }
}

void LevelEnd::Interact() {
    // Flag and collider change before the event goes out, so a handler that leads back to
    // OnGamePlaying cannot arm the trigger again.
    isTriggered = true;
    SetColliderEnabled(false);
    EventManager::Send(Events::LevelEndTriggeredEvent::Create());
}

void LevelEnd::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetSceneObject().GetComponent<Characters::BaseGuy>()) {
        Interact();
    }
}

void LevelEnd::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    if (!isTriggered) {
        SetColliderEnabled(true);
    }
}

// isTriggered is left alone, so that OnGamePlaying can tell a pause from a level end already
// reached.
void LevelEnd::OnGamePlayingEnd(const GameStates::GamePlayingEndEvent&) { SetColliderEnabled(false); }

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
