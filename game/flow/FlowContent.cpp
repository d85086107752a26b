#include "game/flow/FlowContent.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/flow/AllLevels.h"
#include "game/flow/AssetLoadSystem.h"
#include "game/flow/BonusLevelController.h"
#include "game/flow/DefaultLevelController.h"
#include "game/flow/GameOpenLoading.h"
#include "game/flow/GamePlayPoolSystem.h"
#include "game/flow/GameStateSystem.h"
#include "game/flow/GameStates.h"
#include "game/flow/LevelControllerClasses.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/SceneSystem.h"
#include "game/flow/WinFXPoolController.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelRecords.h"

#include <algorithm>

namespace BrindleGames {

namespace {
// The delay is inherited from the base state, so one template serves each state class. The
// run-time active flag is left out, as it is not content.
template <class State> void RegisterState(Engine::AssetRegistry& assets, const char* name) {
    assets.Register<State>(name).Field("delayForNextState", &State::delayForNextState);
}


// The game builds its levels in the first game scene and tells a game scene by its path when it
// has loaded (the boot screen waits for that): each must be the path of a scene of the build list.
std::string CheckGameScenes(const std::vector<Scenes::SceneReference>& scenes, Engine::ContentLibrary& library) {
    if (scenes.empty()) {
        return "expected at least one game scene (levels are built in the first), got none";
    }
    const std::vector<Engine::SceneInfo>* build = library.BuildList();
    if (!build) {
        return {}; // the build list reports its own problems
    }
    std::string known;
    for (const Engine::SceneInfo& info : *build) {
        known += (known.empty() ? "" : ", ") + info.path;
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string& path = scenes[i].ScenePath();
        const Engine::SceneInfo* byName = nullptr;
        bool found = false;
        for (const Engine::SceneInfo& info : *build) {
            found = found || info.path == path;
            if (info.name == path) {
                byName = &info;
            }
        }
        if (found) {
            continue;
        }
        std::string problem = "entry " + std::to_string(i) + ": '" + path + "' is not the path of a scene of " +
                              Engine::ContentLibrary::BuildListFile + " (" + known + ")";
        if (byName) {
            problem += "; the scene named so has the path '" + byName->path + "', which is what the game looks for";
        }
        return problem;
    }
    return {};
}

} // namespace

void RegisterFlowContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    using namespace GameStates;
    RegisterState<GameInitialState>(assets, "GameInitialState");
    RegisterState<GameReadyState>(assets, "GameReadyState");
    RegisterState<GamePlayingState>(assets, "GamePlayingState");
    RegisterState<GamePausedState>(assets, "GamePausedState");
    RegisterState<GameWonState>(assets, "GameWonState");
    RegisterState<GameFailedState>(assets, "GameFailedState");
    components.Register<GameStateSystem>("GameStateSystem")
        .Field("gameStates", &GameStateSystem::gameStates)
        .Field("useHistoryForInitialState", &GameStateSystem::useHistoryForInitialState);

    using namespace Levels;
    // LevelData is registered with the level records it is made of.
    assets.Register<BonusLevelData>("BonusLevelData")
        .Field("levelControllerType", &BonusLevelData::levelControllerType)
        .Check([](const std::string& name) { return CheckLevelControllerLoads<BonusLevelData>(name); })
        .Field("id", &BonusLevelData::id);
    // One broken level is left as an empty slot (and reported) rather than keeping the whole game
    // from booting; the slot keeps the places of the levels after it, which the saved progress
    // names. Progress plays entries 1 on and loops back to entry 1, so each of them must be a level
    // with a track (a bonus level builds nothing, and play would never end), and one must be there.
    assets.Register<AllLevels>("AllLevels")
        .Field("Levels", &AllLevels::Levels)
        .LeaveBadEntriesEmpty()
        .CheckEntries([](size_t index, const BaseLevel* const& level) {
            if (index == 0 || !level || dynamic_cast<const LevelData*>(level)) {
                return std::string();
            }
            return "'" + level->Key() + "' is a " + level->TypeName() +
                   ", which has no track to play, and progress reaches every entry from 1 on (only entry 0 may be "
                   "one)";
        })
        .Check([](const std::vector<const BaseLevel*>& levels) {
            using Bounds = GamePlay::LevelCreation::LevelRecordBounds;
            if (levels.size() > Bounds::MaxCatalogueEntries) {
                return "expected at most " + std::to_string(Bounds::MaxCatalogueEntries) + " entries, got " +
                       std::to_string(levels.size());
            }
            const size_t playable = levels.empty() ? 0
                                                   : static_cast<size_t>(std::count_if(
                                                         levels.begin() + 1, levels.end(),
                                                         [](const BaseLevel* level) { return level != nullptr; }));
            if (playable < Bounds::MinPlayableLevels) {
                return "expected at least " + std::to_string(Bounds::MinPlayableLevels) +
                       " playable level after entry 0 (which is outside the progression), got " +
                       std::to_string(playable) + " (of " + std::to_string(levels.size()) +
                       (levels.size() == 1 ? " entry)" : " entries)");
            }
            return std::string();
        });
    // Without the catalogue no level is ever chosen, and the game stays on the boot screen.
    components.Register<LevelSystem>("LevelSystem")
        .Field("allLeves", &LevelSystem::allLeves)
        .Check([](const AllLevels* const& catalogue) {
            return catalogue ? std::string() : std::string("expected the key of the level catalogue, got none");
        });
    components.Register<DefaultLevelController>("DefaultLevelController");
    components.Register<BonusLevelController>("BonusLevelController");

    using namespace Scenes;
    components.Record<SceneReference>("SceneReference").Field("scenePath", &SceneReference::scenePath);
    components.Register<SceneSystem>("SceneSystem")
        .Field("permanentScenes", &SceneSystem::permanentScenes)
        .Field("mainScene", &SceneSystem::mainScene)
        .Field("initialScene", &SceneSystem::initialScene)
        .Field("gameArtScene", &SceneSystem::gameArtScene)
        .Field("gameScenes", &SceneSystem::gameScenes)
        .CheckInContent(CheckGameScenes)
        .Field("makeLastAdditiveSceneActive", &SceneSystem::makeLastAdditiveSceneActive);
    components.Register<UI::GameOpenLoading>("GameOpenLoading")
        .Field("slider", &UI::GameOpenLoading::slider)
        .Field("percentageText", &UI::GameOpenLoading::percentageText);

    components.Register<AssetLoading::AssetLoadSystem>("AssetLoadSystem");
    components.Register<GamePlay::Pools::GamePlayPoolSystem>("GamePlayPoolSystem");
    components.Register<GamePlay::Pools::WinFXPoolController>("WinFXPoolController")
        .Field("winFXTemplate", &GamePlay::Pools::WinFXPoolController::winFXTemplate);
}

// The first-open flag is a static of the base template, so each level kind has its own and needs
// its own reset; a new kind of controller needs another line here. After the reset, the first load
// of each kind uses loading type None and later ones InOnly.
void ResetFlowForNewEngine() {
    Levels::DefaultLevelController::ResetForNewEngine();
    Levels::BonusLevelController::ResetForNewEngine();
    AssetLoading::AssetLoadSystem::ResetForNewEngine();
}

} // namespace BrindleGames
