// Base of a component class that has one instance at most; the registry uses it to tell whether the
// service layer is alive or shutting down.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/TypeName.h"
#include "game/utilities/StringExtentions.h"

#include <mutex>
#include <string>

namespace BrindleGames::Utilities {

template <class T> class SingletonComponent : public Engine::Component {
public:
    static bool IsInitialized() { return isInitialized; }
    static bool HasInstance() { return instance.IsAlive() && !isShuttingDown; }

    // The instance, found in the scene or created (and kept across scene changes) on demand; none
    // once the singleton is shutting down.
    static T* Instance() {
        if (isShuttingDown) {
            Engine::Debug::LogWarning("Singleton Instance '" + FullTypeNameOf<T>() +
                                      "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(lockObject);
        if (!instance) {
            Engine::Engine& engine = Engine::Engine::Current();
            T* found = engine.FindFirstOfType<T>();
            if (!found) {
                auto name = Extentions::StringExtentions::GetLastType(FullTypeNameOf<T>());
                Engine::SceneObject& object = engine.CreateObject(std::string(name));
                engine.DontDestroyOnLoad(object);
                found = &object.AddComponent<T>();
            }
            instance = found;
        }
        if (instance && !isInitialized) {
            isInitialized = true;
            instance->Initialize();
        }
        return instance.Get();
    }

    // Forgets the shutdown of an earlier engine, so that a new engine in the same process (tests,
    // tools that restart the game) starts with a live service layer.
    static void ResetForNewEngine() {
        instance.Reset();
        isInitialized = false;
        isShuttingDown = false;
    }

    void Awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
        } else if (instance.Get() != this) {
            Engine::Debug::LogError("Another instance of '" + FullTypeNameOf<T>() +
                                    "' already exists! Destroying self...");
            // Deferred: freeing a component inside its own creation hook would pull it from under the engine.
            GetEngine().Destroy(*this);
            return;
        }
        if (!isInitialized) {
            isInitialized = true;
            instance->Initialize();
        }
    }

    void OnDestroy() override {
        if (instance.Get() != this) {
            return; // a rejected duplicate going away says nothing about the real instance
        }
        isShuttingDown = true;
        isInitialized = false;
        DeInitialize();
    }

    void OnApplicationQuit() override {
        isShuttingDown = true;
        isInitialized = false;
    }

    virtual void Initialize() {}
    virtual void DeInitialize() {}

private:
    static inline Engine::Ref<T> instance;
    static inline bool isInitialized = false;
    static inline bool isShuttingDown = false;
    static inline std::mutex lockObject;
};

} // namespace BrindleGames::Utilities
