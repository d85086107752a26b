// A fresh engine with a registry, a throwaway data folder and a preference store, for the service tests.
#pragma once

#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveSystem.h"
#include "game/framework/events/StartEvent.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace FrameworkTest {

// Start-up and teardown steps of the test systems, in the order they ran.
inline std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture() : folder(Engine::DataFolder::CreateTemporary("framework")) { Steps().clear(); }
    ~ServiceFixture() override { Shutdown(); }

    // Boots an engine over the same folder, as a new launch of the game would.
    // beforeSystems runs after the process-wide reset and before any system starts (to listen to
    // what they send while starting).
    void Boot(bool withRegistry = true, bool hibritSave = true,
              const std::function<void()>& beforeSystems = {}) {
        Shutdown();
        BrindleGames::Brindle::ResetForNewEngine();
        BrindleGames::Save::SaveSystem::ResetForNewEngine();
        if (beforeSystems) {
            beforeSystems();
        }
        preferences = std::make_unique<Engine::PreferenceStore>(folder.FilePath("prefs.json"));
        storage = std::make_unique<BrindleGames::Save::SaveStorage>(folder.Path(), *preferences, "BagDash");
        if (saveReader) {
            storage->SetReader(saveReader);
        }
        engine = std::make_unique<Engine::Engine>();
        engine->AddModule(*storage);
        if (withRegistry) {
            engine->CreateObject("Brindle").AddComponent<BrindleGames::Brindle>();
        }
        // The save system sits in the boot scene with its authored switch, as in the game.
        Engine::SceneObject& saveObject = engine->CreateObject("SaveSystem");
        saveObject.SetActive(false);
        saveObject.AddComponent<BrindleGames::Save::SaveSystem>().SetHibritSave(hibritSave);
        saveObject.SetActive(true);
    }

    // Quitting first, as the application does, so that teardown saves nothing behind the test's back;
    // the save system is taken out first, since the application's quit goes to the background
    // (which saves) and a test ends as a killed process would.
    void Shutdown() {
        if (engine) {
            if (auto* saves = engine->FindFirstOfType<BrindleGames::Save::SaveSystem>()) {
                saves->GetSceneObject().SetActive(false);
            }
            engine->Quit();
            engine.reset();
        }
        storage.reset();
        preferences.reset();
    }

    BrindleGames::Save::SaveSystem& Save() {
        return *BrindleGames::Brindle::GetSystem<BrindleGames::Save::SaveSystem>();
    }
    std::string BackupKey() const { return "BagDash_BACKUP"; }

    Engine::DataFolder folder;
    // Set before Boot to read the save through it (to make reads fail).
    Engine::FileReader saveReader;
    std::unique_ptr<Engine::PreferenceStore> preferences;
    std::unique_ptr<BrindleGames::Save::SaveStorage> storage;
    std::unique_ptr<Engine::Engine> engine;
};

} // namespace FrameworkTest
