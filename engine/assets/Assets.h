// Loads and instantiates content by key, asynchronously over frames, and keeps the loaded assets
// in a reference-counted cache that the memory clean-up empties of what nothing uses.
//
//   Assets& assets = Assets::Of(engine);
//   assets.Catalogue().Register<Template>("templates/Bag", makeBag);
//   auto bag = assets.InstantiateAsync("templates/Bag", &parent);
//   co_await bag;   bag.Result()->...;   bag.Release();          // destroys the bag
//   co_await assets.UnloadUnusedAssets();
//
// A load whose asset is not cached yet takes at least one frame (its entry's loadFrames) and
// finishes in the animation step of the frame; progress rises in steps and reaches 1 when done.
// An asset that is already cached completes at once, inside the request. An unknown key, a kind
// that does not match, or a loader that fails completes with no result and an error text.
#pragma once

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// The state behind an UnloadOperation.
struct UnloadState {
    bool done = false;
    int droppedCount = 0;
    int64_t requestFrame = 0;
};

// An awaitable unloading of unused assets; it completes on a frame after the request.
class UnloadOperation {
public:
    UnloadOperation() = default;
    explicit UnloadOperation(std::shared_ptr<UnloadState> state) : state(std::move(state)) {}

    bool IsDone() const { return !state || state->done; }
    // How many cached assets this unloading dropped.
    int DroppedCount() const { return state ? state->droppedCount : 0; }

    struct Done {
        std::shared_ptr<const UnloadState> state;
        bool operator()() const { return !state || state->done; }
    };
    struct Awaiter {
        detail::UntilAwaiter<Done> wait;
        bool await_ready() const noexcept { return wait.predicate(); }
        void await_suspend(Task::Handle h) { wait.await_suspend(h); }
        void await_resume() const noexcept {}
    };
    Awaiter Completion() const { return {Until(Done{state})}; }
    Awaiter operator co_await() const { return Completion(); }

private:
    std::shared_ptr<UnloadState> state;
};

class Assets final : public EngineModule {
public:
    explicit Assets(Engine& engine);
    // Operations still pending are failed ("the asset service closed") without callbacks, so
    // that nothing waits on them for ever.
    ~Assets() override;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The engine's asset service, made on first use.
    static Assets& Of(Engine& engine) { return engine.GetOrAddModule<Assets>(); }

    AssetCatalogue& Catalogue() { return catalogue; }
    const AssetCatalogue& Catalogue() const { return catalogue; }

    template <class T> AssetHandle<T> LoadAsync(std::string_view key) {
        static_assert(!std::is_same_v<T, SceneObject>, "scene objects come from InstantiateAsync");
        return AssetHandle<T>(StartLoad(key, typeid(T)));
    }
    // Loads the template of key (its kind must be Template) and instantiates it under parent: its
    // pose is taken as local, or as world when worldSpace. The handle's result is the new object;
    // a parent destroyed before the instantiation fails it.
    AssetHandle<SceneObject> InstantiateAsync(std::string_view key, Transform* parent = nullptr,
                                              bool worldSpace = false);

    // Drops the cached assets that nothing references (no valid handle, and no copy of the asset
    // held elsewhere), on a frame after this one. Requests before it runs share one unloading.
    UnloadOperation UnloadUnusedAssets();
    // The full clean-up between levels: trims the service's own bookkeeping (finished operations,
    // instances destroyed without a release, whose template references it gives back).
    void FullCleanup();

    // For tests and statistics.
    bool IsCached(std::string_view key) const;
    int CachedCount() const { return static_cast<int>(cache.size()); }
    // Valid handles holding the cached asset of key; 0 when it is not cached.
    int ReferenceCount(std::string_view key) const;
    int PendingCount() const { return static_cast<int>(pending.size()); }
    int UnloadRuns() const { return unloadRuns; }
    int FullCleanupRuns() const { return fullCleanupRuns; }
    // Times a loader ran; a cached asset is loaded only once.
    int LoaderRuns() const { return loaderRuns; }

    void OnAnimate(Engine& engine) override;

private:
    std::shared_ptr<AssetOperation> StartLoad(std::string_view key, std::type_index kind);
    // Brings the asset of op into the cache if it is not there; false (op failed) when it cannot.
    bool Resolve(const std::shared_ptr<AssetOperation>& op);
    void Complete(const std::shared_ptr<AssetOperation>& op);
    void Instantiate(const std::shared_ptr<AssetOperation>& op);
    void GiveBackOrphanedTemplates();
    int Sweep();

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Engine& engine;
    AssetCatalogue catalogue;
    std::unordered_map<std::string, std::shared_ptr<CachedAsset>, KeyHash, std::equal_to<>> cache;
    std::vector<std::shared_ptr<AssetOperation>> pending;
    std::vector<std::shared_ptr<AssetOperation>> advancing;
    // Completed instantiations, so that the clean-up can notice objects destroyed without a release.
    std::vector<std::weak_ptr<AssetOperation>> instances;
    std::shared_ptr<UnloadState> unload;
    int unloadRuns = 0;
    int fullCleanupRuns = 0;
    int loaderRuns = 0;
};

} // namespace Engine
