// Base of every system (T is the system's own class): fixes its start-up (register, defaults,
// defaults into the save data, load, initialise) and its teardown (unregister, de-initialise, save).
#pragma once

#include "game/framework/Brindle.h"
#include "game/framework/ISavable.h"
#include "game/framework/ISystem.h"

#include <string>

namespace BrindleGames {

namespace Save {
class SaveSystem;
}

namespace detail {
// Forwarders to the save system, defined with it, so that the base need not see its class.
void SaveDefaultsThroughSaveSystem(Save::ISavable& system, const std::string& typeName);
void LoadThroughSaveSystem(Save::ISavable& system, const std::string& typeName);
void SaveThroughSaveSystem(Save::ISavable& system, const std::string& typeName);
bool IsSaveSystem(const Save::ISavable& system);
} // namespace detail

template <class T> class BaseSystem : public Engine::Component, public ISystem, public Save::ISavable {
public:
    // Runs the start-up once; later calls do nothing. Public because the registry starts systems that
    // the engine has not woken yet.
    void Init() {
        if (isInitialized) {
            return;
        }
        // Set first: a request for this system during the steps below must not start it again.
        isInitialized = true;
        Brindle::AddSystem<T>(static_cast<T&>(*this));
        registered = true;
        SetDefaults();
        detail::SaveDefaultsThroughSaveSystem(*this, FullTypeNameOf<T>());
        Load();
        Initialize();
    }

    bool IsInitialized() const { return isInitialized; }

    void Load() final { detail::LoadThroughSaveSystem(*this, FullTypeNameOf<T>()); }
    // Copies the saved fields into the in-memory save data; does not write the file.
    void Save() final { detail::SaveThroughSaveSystem(*this, FullTypeNameOf<T>()); }

    void Initialize() override {}
    void DeInitialize() override {}
    void PostLoad() override {}
    void PreSave() override {}
    virtual void SetDefaults() {}

    void Awake() final { Init(); }

    void OnDestroy() final {
        // During quit, or once the registry is gone, the game's state was already persisted by the
        // pause that came before; a component that never registered has nothing of its own to tear down.
        if (!Utilities::SingletonComponent<Brindle>::HasInstance() || !registered) {
            return;
        }
        Brindle::RemoveService<T>(static_cast<T&>(*this));
        DeInitialize();
        // The save system saves nothing of itself and must not recreate itself while it goes.
        if (!detail::IsSaveSystem(*this)) {
            Save();
        }
    }

protected:
    BaseSystem() = default;

private:
    bool isInitialized = false;
    bool registered = false;
};

} // namespace BrindleGames
