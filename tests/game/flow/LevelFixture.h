// The level system with its two controllers, a scene system over a two-scene build, a catalogue made
// in code, and a game scene holding a recording spawner, manager and camera rig.
#pragma once

#include "FlowFixture.h"

#include "game/framework/events/LevelEvents.h"

#include "engine/core/SceneObject.h"
#include "game/flow/AllLevels.h"
#include "game/flow/BonusLevelController.h"
#include "game/flow/DefaultLevelController.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/ILevelCameraRig.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/SceneSystem.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelDataSpawnController.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace FlowTest {

// What the level parts were asked to do, with the frame each was asked on.
inline std::vector<std::string>& PartLog() {
    static std::vector<std::string> log;
    return log;
}
inline void Note(const std::string& what) {
    PartLog().push_back(std::to_string(Engine::Engine::Current().GetTime().frameCount) + " " + what);
}

// The step that throws ("spawn", "despawn", "manager", "manager off", "rig", "rig off"), if any.
inline std::string& ThrowingStep() {
    static std::string step;
    return step;
}
inline void Step(const std::string& what) {
    Note(what);
    const std::string& step = ThrowingStep();
    if (!step.empty() && (what == step || what.rfind(step + " L", 0) == 0)) {
        throw std::runtime_error(what + " broke");
    }
}

class RecordingSpawner final : public BrindleGames::Levels::LevelDataSpawnController {
public:
    void Spawn(const BrindleGames::Levels::LevelData& data) override { Step("spawn " + data.ID()); }
    void Desapwn() override { Step("despawn"); }
};
class RecordingManager final : public BrindleGames::GamePlay::Managers::GamePlayManager {
public:
    void Initialize(const BrindleGames::Levels::LevelData& data) override { Step("manager " + data.ID()); }
    void DeInitialize() override { Step("manager off"); }
};
class RecordingRig final : public Engine::Component, public BrindleGames::Levels::ILevelCameraRig {
public:
    void Initialize() override { Step("rig"); }
    void DeInitialize() override { Step("rig off"); }
};

// Records the level events on the same log, so that their order against the parts shows.
struct LevelEventNotes {
    void Loaded(const BrindleGames::Levels::LevelLoadedEvent& e) {
        Note(std::string("LevelLoaded ") + (e.LevelData() ? e.LevelData()->ID() : "none") +
             (e.Reference() ? " ref" : ""));
    }
    void Unloaded(const BrindleGames::Levels::LevelUnloadedEvent&) { Note("LevelUnloaded"); }
    LevelEventNotes() {
        BrindleGames::EventSystem::EventManager::RegisterHandler<&LevelEventNotes::Loaded>(this);
        BrindleGames::EventSystem::EventManager::RegisterHandler<&LevelEventNotes::Unloaded>(this);
    }
    ~LevelEventNotes() {
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&LevelEventNotes::Loaded>(this);
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&LevelEventNotes::Unloaded>(this);
    }
};

class LevelFixture : public FlowFixture {
protected:
    LevelFixture() {
        PartLog().clear();
        ThrowingStep().clear();
    }

    std::unique_ptr<BrindleGames::Levels::LevelData> MakeLevel(const std::string& id) {
        auto level = std::make_unique<BrindleGames::Levels::LevelData>();
        level->id = id;
        return level;
    }

    // Entries: "L0", "L1", "B2" (a bonus level), "L3", ...; count entries in all.
    void MakeCatalogue(int count) {
        catalogue.Levels.clear();
        levels.clear();
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<BrindleGames::Levels::BaseLevel> level;
            if (i == 2) {
                level = std::make_unique<BrindleGames::Levels::BonusLevelData>();
                level->id = "B2";
            } else {
                level = MakeLevel("L" + std::to_string(i));
            }
            catalogue.Levels.push_back(level.get());
            levels.push_back(std::move(level));
        }
    }

    // The build's two scenes; opening the game scene puts the recording parts in it.
    void SetUpScenes() {
        engine->Scenes().SetBuildScenes({{"Boot", "scenes/Boot.json"}, {"Game", "scenes/Game.json"}, {"Extra", "scenes/Extra.json"}});
        engine->Scenes().SetLoader([](Engine::Engine& e, Engine::Scene& scene, std::string&) {
            if (scene.Name() == "Game") {
                Engine::SceneObject& parts = e.CreateObject("Parts", scene);
                parts.AddComponent<RecordingSpawner>();
                parts.AddComponent<RecordingManager>();
                parts.AddComponent<RecordingRig>();
            }
            return true;
        });
    }

    // Scene system first: the controllers take their game scene from it when they wake.
    BrindleGames::Levels::LevelSystem& AddLevelSystem() {
        Engine::SceneObject& scenes = engine->CreateObject("SceneSystem");
        scenes.SetActive(false);
        sceneSystem = &scenes.AddComponent<BrindleGames::Scenes::SceneSystem>();
        sceneSystem->gameScenes = {{"scenes/Game.json"}};
        scenes.SetActive(true);

        Engine::SceneObject& o = engine->CreateObject("LevelSystem");
        o.SetActive(false);
        auto& system = o.AddComponent<BrindleGames::Levels::LevelSystem>();
        system.allLeves = &catalogue;
        engine->CreateObject("DefaultLevelController", &o.GetTransform())
            .AddComponent<BrindleGames::Levels::DefaultLevelController>();
        engine->CreateObject("BonusLevelController", &o.GetTransform())
            .AddComponent<BrindleGames::Levels::BonusLevelController>();
        o.SetActive(true);
        return system;
    }

    BrindleGames::Levels::AllLevels catalogue;
    std::vector<std::unique_ptr<BrindleGames::Levels::BaseLevel>> levels;
    BrindleGames::Scenes::SceneSystem* sceneSystem = nullptr;
};

} // namespace FlowTest
