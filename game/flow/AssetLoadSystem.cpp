/*
 * Instantiates templates by key, checking each load once a frame until it is done, and files the
 * finished handle with a process-wide holder. Loaded assets reach their holders through the
 * dictionary, instantiated objects through a separate pointer, and both links are made only when a
 * first load finishes. The release methods go through those links and then ask for one deferred
 * unload.
 */
#include "game/flow/AssetLoadSystem.h"

#include "game/framework/AppSystem.h"

namespace BrindleGames::AssetLoading {

namespace detail {
// Built on first call, so a holder can register its reset without depending on the order in which
// static objects are initialised.
std::vector<std::function<void()>>& HolderResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace detail

// Only the handle lists are emptied. The holders and their registered resets stay, so a later
// engine reuses them and nothing is registered twice.
void AssetLoadSystem::ResetForNewEngine() {
    for (const auto& reset : detail::HolderResets()) {
        reset();
    }
}

// The dictionary stores a bare pointer and does not own the holder, which must outlive this
// system.
void AssetLoadSystem::AddNewHolder(std::type_index type, IReleasableHolder& holder) {
    if (!operationHolderDictionary.emplace(type, &holder).second) {
        throw std::invalid_argument("AssetLoadSystem: the asset kind already has a handle holder");
    }
}

void AssetLoadSystem::InstantiateAssetAsync(std::string assetReference,
                                            std::function<void(Engine::SceneObject*)> onCompletedAction,
                                            Progress percentageAction) {
    StartTask(InstantiateTask(std::move(assetReference), std::move(onCompletedAction), std::move(percentageAction)));
}

Engine::Task AssetLoadSystem::InstantiateTask(std::string key, std::function<void(Engine::SceneObject*)> onCompleted,
                                              Progress percentage) {
    Engine::AssetHandle<Engine::SceneObject> handle = Engine::Assets::Of(GetEngine()).InstantiateAsync(key);
    // The loop ends as soon as the handle is done, so the last progress reported may be below the
    // full value.
    while (!handle.IsDone()) {
        if (percentage) {
            Engine::Guard("AssetLoadSystem progress", [&] { percentage(handle.PercentComplete()); });
        }
        co_await Engine::EndOfFrame();
    }
    if (onCompleted) {
        Engine::Guard("AssetLoadSystem completion", [&] { onCompleted(handle.Result()); });
    }
    if (!sceneObjectOperationHolder) {
        sceneObjectOperationHolder = &AssetHandleHolder<Engine::SceneObject>::Instance();
    }
    AssetHandleHolder<Engine::SceneObject>::Instance().AddNewOperationHandle(handle);
}

void AssetLoadSystem::ReleaseAllLoadedAssets() {
    for (auto& entry : operationHolderDictionary) {
        entry.second->ReleaseAll();
    }
    RequestUnloadUnusedAssets();
}

void AssetLoadSystem::ReleaseAllInstantiatedObjects() {
    // The pointer is null until a first instantiation finishes; until then nothing is released,
    // yet the unload is still requested.
    if (sceneObjectOperationHolder) {
        sceneObjectOperationHolder->ReleaseAll();
    }
    RequestUnloadUnusedAssets();
}

void AssetLoadSystem::ReleaseTargetSceneObject(Engine::SceneObject& targetSceneObject) {
    if (sceneObjectOperationHolder) {
        sceneObjectOperationHolder->ReleaseTargetAsset(targetSceneObject);
    }
    RequestUnloadUnusedAssets();
}

void AssetLoadSystem::RequestUnloadUnusedAssets() {
    if (releaseTask.IsRunning()) {
        return;
    }
    releaseTask = StartTask(UnloadAtEndOfFrame());
}

Engine::Task AssetLoadSystem::UnloadAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    Brindle::GetSystem<App::AppSystem>()->UnloadUnusedAssets();
}

} // namespace BrindleGames::AssetLoading
