// The record of every load handle of one asset kind, kept for the whole process so that content
// loaded by key can be released later, all at once or one object at a time.
#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <memory>
#include <vector>

namespace BrindleGames::AssetLoading {

class IReleasableHolder {
public:
    virtual ~IReleasableHolder() = default;
    virtual void ReleaseAll() = 0;
};

template <class T> class IReleasableAssetHandleHolder : public IReleasableHolder {
public:
    virtual void ReleaseTargetAsset(const T& asset) = 0;
};

namespace detail {
// Forgets every holder's handles, for a new engine in the same process.
std::vector<std::function<void()>>& HolderResets();
} // namespace detail

template <class T> class AssetHandleHolder final : public IReleasableAssetHandleHolder<T> {
public:
    static AssetHandleHolder& Instance() {
        if (!instance) {
            instance.reset(new AssetHandleHolder());
            detail::HolderResets().push_back([] { instance->allAsyncOperationHandleList.clear(); });
        }
        return *instance;
    }
    static bool HasInstance() { return instance != nullptr; }

    void AddNewOperationHandle(Engine::AssetHandle<T> handle) { allAsyncOperationHandleList.push_back(std::move(handle)); }

    void ReleaseAll() override {
        auto handles = std::move(allAsyncOperationHandleList);
        allAsyncOperationHandleList.clear();
        for (const auto& handle : handles) {
            if (handle.IsValid()) {
                handle.Release();
            }
        }
    }

    // The first handle whose result is this very object; nothing when no handle produced it.
    void ReleaseTargetAsset(const T& asset) override {
        for (auto it = allAsyncOperationHandleList.begin(); it != allAsyncOperationHandleList.end(); ++it) {
            if (ResultAddress(*it) == &asset) {
                Engine::AssetHandle<T> handle = *it;
                allAsyncOperationHandleList.erase(it);
                handle.Release();
                return;
            }
        }
    }

    int Count() const { return static_cast<int>(allAsyncOperationHandleList.size()); }

private:
    AssetHandleHolder() = default;
    static const T* ResultAddress(const Engine::AssetHandle<T>& handle) {
        if constexpr (std::is_same_v<T, Engine::SceneObject>) {
            return handle.Result();
        } else {
            return handle.Result().get();
        }
    }

    static inline std::unique_ptr<AssetHandleHolder> instance;
    std::vector<Engine::AssetHandle<T>> allAsyncOperationHandleList;
};

} // namespace BrindleGames::AssetLoading
