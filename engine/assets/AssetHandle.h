// Handles of asynchronous loads and instantiations: whether the operation is done, its progress,
// its result and whether the handle is still valid; releasing it gives the content back.
//
//   AssetHandle<LevelData> level = assets.LoadAsync<LevelData>("levels/Level1");
//   level.OnCompleted([](const AssetHandle<LevelData>& h) { if (h.Result()) ... });
//   co_await level;                      // inside a frame task
//   level.Release();
//
// Copies of a handle name the same operation; releasing one releases them all.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class SceneObject;

enum class AssetStatus { Pending, Succeeded, Failed };

// One asset in the cache. Each valid handle that holds it counts as one reference.
struct CachedAsset {
    std::string key;
    std::type_index kind = typeid(void);
    std::shared_ptr<void> asset;
    int references = 0;
};

// The shared record behind handles; Assets advances it, handles read and release it.
struct AssetOperation {
    using Callback = std::function<void(const std::shared_ptr<AssetOperation>&)>;

    std::string key;
    std::type_index kind = typeid(void);
    bool instantiation = false;
    AssetStatus status = AssetStatus::Pending;
    float progress = 0.f;
    int framesNeeded = 1;
    int framesWaited = 0;
    int64_t requestFrame = 0;
    std::string error;
    bool released = false;
    // Held from completion until release.
    std::shared_ptr<CachedAsset> asset;
    Ref<SceneObject> instance;
    Ref<SceneObject> parent;
    bool hasParent = false;
    bool worldSpace = false;
    std::vector<Callback> completed;

    bool IsDone() const { return status != AssetStatus::Pending; }
};

// Marks an operation finished and runs its completion callbacks, each inside the guard.
void FinishAssetOperation(const std::shared_ptr<AssetOperation>& op, AssetStatus status,
                          std::string error = {});
// Runs callback now when the operation is done, otherwise when it finishes.
void AddAssetCallback(const std::shared_ptr<AssetOperation>& op, AssetOperation::Callback callback);
// Gives the content back: a load drops its reference to the cached asset, an instantiation
// destroys its object (at the end of the frame); a pending operation is cancelled. Releasing a
// second time only warns.
void ReleaseAssetOperation(const std::shared_ptr<AssetOperation>& op);

namespace detail {
struct AssetDone {
    std::shared_ptr<const AssetOperation> op;
    bool operator()() const { return !op || op->IsDone(); }
};
// Waits for an operation; does not suspend at all when it is already done.
struct AssetAwaiter {
    UntilAwaiter<AssetDone> wait;
    bool await_ready() const noexcept { return wait.predicate(); }
    void await_suspend(Task::Handle h) { wait.await_suspend(h); }
    void await_resume() const noexcept {}
};

template <class T> struct AssetResult { using Type = std::shared_ptr<T>; };
template <> struct AssetResult<SceneObject> { using Type = SceneObject*; };
} // namespace detail

// T is the asset kind, or SceneObject for instantiations (whose result is the new object).
template <class T> class AssetHandle {
public:
    using ResultType = typename detail::AssetResult<T>::Type;

    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetOperation> op) : op(std::move(op)) {}

    // False for an empty handle and once released.
    bool IsValid() const { return op && !op->released; }
    // An empty handle reads as done, so that waiting on it never hangs.
    bool IsDone() const { return !op || op->IsDone(); }
    // 0 at the request, 1 only once done.
    float PercentComplete() const { return op ? op->progress : 0.f; }
    AssetStatus Status() const { return op ? op->status : AssetStatus::Failed; }
    // Why the operation failed; empty when it succeeded or is still running.
    const std::string& Error() const { return op ? op->error : EmptyText(); }
    const std::string& Key() const { return op ? op->key : EmptyText(); }

    // The loaded asset or the new object; none while pending, on failure and after release.
    ResultType Result() const {
        if (!IsValid() || op->status != AssetStatus::Succeeded) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            return op->instance.Get();
        } else {
            return op->asset ? std::static_pointer_cast<T>(op->asset->asset) : nullptr;
        }
    }

    // Runs when the operation finishes (at once when it already has); not after a cancelling release.
    void OnCompleted(std::function<void(const AssetHandle&)> callback) const {
        if (!op) {
            return;
        }
        AddAssetCallback(op, [callback = std::move(callback)](const std::shared_ptr<AssetOperation>& done) {
            callback(AssetHandle(done));
        });
    }

    detail::AssetAwaiter Completion() const { return {Until(detail::AssetDone{op})}; }
    detail::AssetAwaiter operator co_await() const { return Completion(); }

    void Release() const { ReleaseAssetOperation(op); }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.op == b.op; }

private:
    static const std::string& EmptyText() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<AssetOperation> op;
};

} // namespace Engine
