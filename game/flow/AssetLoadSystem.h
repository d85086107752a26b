// Loads assets and instantiates templates by key on demand, reports progress and completion, keeps
// every handle so the content can be released later, and after each release asks for the unused
// assets to be unloaded: releases within one frame share one unload at its end.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Guard.h"
#include "game/flow/AssetHandleHolder.h"
#include "game/framework/BaseSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace BrindleGames::AssetLoading {

class AssetLoadSystem final : public BaseSystem<AssetLoadSystem> {
public:
    template <class T> using Completed = std::function<void(std::shared_ptr<T>)>;
    using Progress = std::function<void(float)>;

    // Either callback may be empty. An asset already in memory completes at once, without progress.
    template <class T> void LoadAssetAsync(std::string assetReference, Completed<T> onCompletedAction = {},
                                           Progress percentageAction = {}) {
        StartTask(LoadTask<T>(std::move(assetReference), std::move(onCompletedAction), std::move(percentageAction)));
    }
    void InstantiateAssetAsync(std::string assetReference, std::function<void(Engine::SceneObject*)> onCompletedAction = {},
                               Progress percentageAction = {});

    void ReleaseAllLoadedAssets();
    // Nothing at all, not even the unload, for a kind that was never loaded.
    template <class T> void ReleaseLoadedTargetAsset(const T& asset) {
        auto it = operationHolderDictionary.find(typeid(T));
        if (it == operationHolderDictionary.end()) {
            return;
        }
        static_cast<IReleasableAssetHandleHolder<T>*>(it->second)->ReleaseTargetAsset(asset);
        RequestUnloadUnusedAssets();
    }
    void ReleaseAllInstantiatedObjects();
    void ReleaseTargetSceneObject(Engine::SceneObject& targetSceneObject);

    // An error when the kind already has a holder.
    void AddNewHolder(std::type_index type, IReleasableHolder& holder);

    bool IsUnloadPending() const { return releaseTask.IsRunning(); }

    // Forgets the process-wide holders' handles without releasing them (their engine is gone).
    static void ResetForNewEngine();

private:
    template <class T> Engine::Task LoadTask(std::string key, Completed<T> onCompleted, Progress percentage);
    Engine::Task InstantiateTask(std::string key, std::function<void(Engine::SceneObject*)> onCompleted, Progress percentage);
    void RequestUnloadUnusedAssets();
    Engine::Task UnloadAtEndOfFrame();

    std::map<std::type_index, IReleasableHolder*> operationHolderDictionary;
    IReleasableAssetHandleHolder<Engine::SceneObject>* sceneObjectOperationHolder = nullptr;
    Engine::TaskHandle releaseTask;
};

template <class T>
Engine::Task AssetLoadSystem::LoadTask(std::string key, Completed<T> onCompleted, Progress percentage) {
    Engine::AssetHandle<T> handle = Engine::Assets::Of(GetEngine()).template LoadAsync<T>(key);
    while (!handle.IsDone()) {
        if (percentage) {
            Engine::Guard("AssetLoadSystem progress", [&] { percentage(handle.PercentComplete()); });
        }
        co_await Engine::EndOfFrame();
    }
    // The callback runs before the handle is recorded, as callers of the original service expect.
    if (onCompleted) {
        Engine::Guard("AssetLoadSystem completion", [&] { onCompleted(handle.Result()); });
    }
    if (operationHolderDictionary.find(typeid(T)) == operationHolderDictionary.end()) {
        AddNewHolder(typeid(T), AssetHandleHolder<T>::Instance());
    }
    AssetHandleHolder<T>::Instance().AddNewOperationHandle(handle);
}

} // namespace BrindleGames::AssetLoading
